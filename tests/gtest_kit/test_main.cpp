// The entry of every GoogleTest program but the window's (tests/ui/gui_test_main.cpp).
#include <gtest/gtest.h>

#include "tests/gtest_kit/result_printer.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ResultPrinter::ReplaceDefault();
  return RUN_ALL_TESTS();
}
