#include "platform/vcl/win32/text.h"

#include <windows.h>

#include <string>

#include "platform/vcl/text.h"

namespace vcl::win32 {

namespace {

std::wstring WideFrom(UINT codePage, std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  return WideFrom(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring WideFromCodePage(std::string_view text) {
  return WideFrom(CP_ACP, text);
}

std::optional<std::string> CodePageFromWide(std::wstring_view text) {
  if (text.empty())
    return std::string();
  const int size = static_cast<int>(text.size());
  const UINT codePage = GetACP();
  // UTF-8 holds every character; it only refuses unpaired surrogates, and takes neither
  // the best-fit flag nor the used-default question.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* askUsedDefault = utf8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, askUsedDefault);
  if (length <= 0 || usedDefault)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
  // A double-byte code page may still map a character one way only: the bytes must give
  // back the very text the user saw.
  if (WideFromCodePage(bytes) != text)
    return std::nullopt;
  return bytes;
}

std::string CodePageName() {
  return "code page " + std::to_string(GetACP());
}

}  // namespace vcl::win32

namespace vcl {

std::string TextOfPath(const std::string& path) {
  return win32::Utf8FromWide(win32::WideFromCodePage(path));
}

}  // namespace vcl
