// The entry of the window's tests on every backend: the application object first, as the
// program has it, then GoogleTest.
#include <gtest/gtest.h>

#include "platform/vcl/application.h"
#include "tests/gtest_kit/result_printer.h"

int main(int argc, char** argv) {
  vcl::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  ResultPrinter::ReplaceDefault();
  return RUN_ALL_TESTS();
}
