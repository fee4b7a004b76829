#include "platform/rtl/io_error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/rtl/exception.h"

namespace rtl {
namespace {

class InOutErrorTexts : public ::testing::TestWithParam<std::pair<int, std::string>> {};

TEST_P(InOutErrorTexts, CarryTheCodeAndItsText) {
  const auto& [code, text] = GetParam();
  EXPECT_EQ(InOutErrorText(code), text);
  const EInOutError error(code);
  EXPECT_EQ(error.ErrorCode(), code);
  EXPECT_EQ(error.Message(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InOutErrorTexts,
    ::testing::Values(std::pair{2, "Datei nicht gefunden"}, std::pair{3, "Ungültiger Dateiname"},
                      std::pair{4, "Zu viele geöffnete Dateien"},
                      std::pair{5, "Dateizugriff verweigert"},
                      std::pair{100, "Versuch hinter dem Dateiende zu lesen"},
                      std::pair{101, "Zu wenig Speicherplatz"},
                      std::pair{106, "Ungültige numerische Eingabe"},
                      std::pair{32, "E/A-Fehler 32"}, std::pair{105, "E/A-Fehler 105"},
                      std::pair{112, "E/A-Fehler 112"}, std::pair{0, "E/A-Fehler 0"},
                      std::pair{-7, "E/A-Fehler -7"}));

}  // namespace
}  // namespace rtl
