// The entry of the window's tests on every backend: the application object first, as the
// program has it, then GoogleTest.
#include <gtest/gtest.h>

#include "platform/vcl/application.h"

int main(int argc, char** argv) {
  vcl::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
