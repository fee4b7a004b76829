#include "platform/rtl/io_error_text.h"

#include <array>
#include <utility>

namespace rtl {

std::string InOutErrorText(int code) {
  static constexpr std::array<std::pair<int, const char*>, 7> kTexts{{
      {2, "Datei nicht gefunden"},
      {3, "Ungültiger Dateiname"},
      {4, "Zu viele geöffnete Dateien"},
      {5, "Dateizugriff verweigert"},
      {100, "Versuch hinter dem Dateiende zu lesen"},
      {101, "Zu wenig Speicherplatz"},
      {106, "Ungültige numerische Eingabe"},
  }};
  for (const auto& [known, text] : kTexts) {
    if (known == code)
      return text;
  }
  return "E/A-Fehler " + std::to_string(code);
}

}  // namespace rtl
