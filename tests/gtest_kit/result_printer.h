#pragma once

#include <gtest/gtest.h>

#include <memory>

// GoogleTest's own result printer, but for the text of a skip or a failure, which it prints
// itself: on Windows the default printer also sends that text to OutputDebugStringA, and
// under the 32-bit Wine in qemu's user-mode emulator a process that calls it while it has a
// second thread is killed. The text on standard output is the default printer's, byte for
// byte.
class ResultPrinter : public testing::TestEventListener {
 public:
  explicit ResultPrinter(std::unique_ptr<testing::TestEventListener> printer);

  // Puts a ResultPrinter around the default printer; after InitGoogleTest, which may
  // choose another default (--gtest_brief).
  static void ReplaceDefault();

  void OnTestProgramStart(const testing::UnitTest& unit_test) override;
  void OnTestIterationStart(const testing::UnitTest& unit_test, int iteration) override;
  void OnEnvironmentsSetUpStart(const testing::UnitTest& unit_test) override;
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& unit_test) override;
  void OnTestSuiteStart(const testing::TestSuite& test_suite) override;
  void OnTestCaseStart(const testing::TestCase& test_case) override;
  void OnTestStart(const testing::TestInfo& test_info) override;
  void OnTestDisabled(const testing::TestInfo& test_info) override;
  void OnTestPartResult(const testing::TestPartResult& result) override;
  void OnTestEnd(const testing::TestInfo& test_info) override;
  void OnTestSuiteEnd(const testing::TestSuite& test_suite) override;
  void OnTestCaseEnd(const testing::TestCase& test_case) override;
  void OnEnvironmentsTearDownStart(const testing::UnitTest& unit_test) override;
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& unit_test) override;
  void OnTestIterationEnd(const testing::UnitTest& unit_test, int iteration) override;
  void OnTestProgramEnd(const testing::UnitTest& unit_test) override;

 private:
  std::unique_ptr<testing::TestEventListener> printer_;
};
