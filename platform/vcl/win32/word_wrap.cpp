#include "platform/vcl/win32/word_wrap.h"

#include <windows.h>

namespace vcl::win32 {

namespace {

class MessageFontDc {
 public:
  MessageFontDc() : dc_(GetDC(nullptr)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    previous_ = SelectObject(dc_, font_);
  }
  ~MessageFontDc() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
    ReleaseDC(nullptr, dc_);
  }
  MessageFontDc(const MessageFontDc&) = delete;
  MessageFontDc& operator=(const MessageFontDc&) = delete;

  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

}  // namespace

std::wstring WrapToWidth(const std::wstring& text, int width) {
  const MessageFontDc font;
  std::wstring wrapped;
  std::wstring line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(L" \n", start);
    if (end == std::wstring::npos)
      end = text.size();
    std::wstring word = text.substr(start, end - start);
    std::wstring candidate = line.empty() ? word : line + L' ' + word;
    if (!line.empty() && font.Width(candidate) > width) {
      wrapped += line + L'\n';
      candidate = word;
    }
    // A word wider than a line is cut between characters.
    while (candidate.size() > 1 && font.Width(candidate) > width) {
      std::size_t fits = 1;
      while (fits < candidate.size() && font.Width(candidate.substr(0, fits + 1)) <= width)
        ++fits;
      wrapped += candidate.substr(0, fits) + L'\n';
      candidate.erase(0, fits);
    }
    line = candidate;
    if (end < text.size() && text[end] == L'\n') {
      wrapped += line + L'\n';
      line.clear();
    }
    start = end + 1;
  }
  return wrapped + line;
}

}  // namespace vcl::win32
