#include "tests/gtest_kit/result_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintedResult {
  testing::TestPartResult::Type type;
  const char* file;
  int line;
  const char* message;
  const char* printed;
};

class ResultPrinterText : public testing::TestWithParam<PrintedResult> {};

// The texts GoogleTest's own printer gives these results (gtest 1.12, not MSVC).
INSTANTIATE_TEST_SUITE_P(
    GoogleTestsWords, ResultPrinterText,
    testing::Values(PrintedResult{testing::TestPartResult::kSkip, "os_test.cpp", 12,
                                  "Wine makes no links",
                                  "os_test.cpp:12: Skipped\nWine makes no links\n"},
                    PrintedResult{testing::TestPartResult::kFatalFailure, "os_test.cpp", 7,
                                  "Expected equality",
                                  "os_test.cpp:7: Failure\nExpected equality\n"},
                    PrintedResult{testing::TestPartResult::kNonFatalFailure, "os_test.cpp", -1,
                                  "thrown", "os_test.cpp: Failure\nthrown\n"},
                    PrintedResult{testing::TestPartResult::kNonFatalFailure, nullptr, -1, "thrown",
                                  "unknown file: Failure\nthrown\n"},
                    PrintedResult{testing::TestPartResult::kSuccess, "os_test.cpp", 3, "", ""}));

TEST_P(ResultPrinterText, IsTheDefaultPrintersText) {
  ResultPrinter printer(std::make_unique<testing::EmptyTestEventListener>());
  const PrintedResult& row = GetParam();
  testing::internal::CaptureStdout();
  printer.OnTestPartResult(testing::TestPartResult(row.type, row.file, row.line, row.message));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), row.printed);
}

}  // namespace
