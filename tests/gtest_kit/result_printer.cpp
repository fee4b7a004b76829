#include "tests/gtest_kit/result_printer.h"

#include <cstdio>
#include <string>

namespace {

// GoogleTest's words for a result's kind, as it prints them where the compiler is not MSVC.
const char* KindText(testing::TestPartResult::Type type) {
  switch (type) {
    case testing::TestPartResult::kSkip:
      return "Skipped\n";
    case testing::TestPartResult::kNonFatalFailure:
    case testing::TestPartResult::kFatalFailure:
      return "Failure\n";
    case testing::TestPartResult::kSuccess:
      return "Success";
  }
  return "Unknown result type";
}

}  // namespace

ResultPrinter::ResultPrinter(std::unique_ptr<testing::TestEventListener> printer)
    : printer_(std::move(printer)) {}

void ResultPrinter::ReplaceDefault() {
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  std::unique_ptr<testing::TestEventListener> printer(
      listeners.Release(listeners.default_result_printer()));
  if (printer)
    listeners.Append(new ResultPrinter(std::move(printer)));
}

void ResultPrinter::OnTestPartResult(const testing::TestPartResult& result) {
  if (result.type() == testing::TestPartResult::kSuccess)
    return;
  const std::string text =
      testing::internal::FormatFileLocation(result.file_name(), result.line_number()) + " " +
      KindText(result.type()) + result.message();
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

void ResultPrinter::OnTestProgramStart(const testing::UnitTest& unit_test) {
  printer_->OnTestProgramStart(unit_test);
}

void ResultPrinter::OnTestIterationStart(const testing::UnitTest& unit_test, int iteration) {
  printer_->OnTestIterationStart(unit_test, iteration);
}

void ResultPrinter::OnEnvironmentsSetUpStart(const testing::UnitTest& unit_test) {
  printer_->OnEnvironmentsSetUpStart(unit_test);
}

void ResultPrinter::OnEnvironmentsSetUpEnd(const testing::UnitTest& unit_test) {
  printer_->OnEnvironmentsSetUpEnd(unit_test);
}

void ResultPrinter::OnTestSuiteStart(const testing::TestSuite& test_suite) {
  printer_->OnTestSuiteStart(test_suite);
}

void ResultPrinter::OnTestCaseStart(const testing::TestCase& test_case) {
  printer_->OnTestCaseStart(test_case);
}

void ResultPrinter::OnTestStart(const testing::TestInfo& test_info) {
  printer_->OnTestStart(test_info);
}

void ResultPrinter::OnTestDisabled(const testing::TestInfo& test_info) {
  printer_->OnTestDisabled(test_info);
}

void ResultPrinter::OnTestEnd(const testing::TestInfo& test_info) {
  printer_->OnTestEnd(test_info);
}

void ResultPrinter::OnTestSuiteEnd(const testing::TestSuite& test_suite) {
  printer_->OnTestSuiteEnd(test_suite);
}

void ResultPrinter::OnTestCaseEnd(const testing::TestCase& test_case) {
  printer_->OnTestCaseEnd(test_case);
}

void ResultPrinter::OnEnvironmentsTearDownStart(const testing::UnitTest& unit_test) {
  printer_->OnEnvironmentsTearDownStart(unit_test);
}

void ResultPrinter::OnEnvironmentsTearDownEnd(const testing::UnitTest& unit_test) {
  printer_->OnEnvironmentsTearDownEnd(unit_test);
}

void ResultPrinter::OnTestIterationEnd(const testing::UnitTest& unit_test, int iteration) {
  printer_->OnTestIterationEnd(unit_test, iteration);
}

void ResultPrinter::OnTestProgramEnd(const testing::UnitTest& unit_test) {
  printer_->OnTestProgramEnd(unit_test);
}
