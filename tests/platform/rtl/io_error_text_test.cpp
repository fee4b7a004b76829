#include "platform/rtl/io_error_text.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(InOutErrorText, NamesKnownCodesAndNumbersTheRest) {
  EXPECT_EQ(InOutErrorText(3), "Ungültiger Dateiname");
  EXPECT_EQ(InOutErrorText(32), "E/A-Fehler 32");
}

}  // namespace
}  // namespace rtl
