#include "platform/rtl/text_file.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/exception.h"

namespace rtl {

TTextFile::TTextFile(std::string path, OsFiles& os) : path_(std::move(path)), output_(os) {}

void TTextFile::Rewrite() {
  if (pending_ != 0)
    return;
  pending_ = output_.Open(path_);
  open_ = pending_ == 0;
}

void TTextFile::Write(std::string_view text) {
  while (!text.empty() && pending_ == 0) {
    const std::size_t n = std::min(text.size(), kBufferSize - used_);
    std::copy_n(text.data(), n, buffer_.data() + used_);
    used_ += n;
    text.remove_prefix(n);
    if (used_ == kBufferSize)
      Flush();
  }
}

void TTextFile::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
  if (open_ && output_.Kind() == OutputKind::CharDevice)
    Flush();
}

void TTextFile::Close() {
  if (!open_)
    return;
  Flush();
  if (pending_ == 0)
    pending_ = output_.Commit();
  output_.Release();
  open_ = false;
}

void TTextFile::CheckIO() {
  if (pending_ == 0)
    return;
  output_.Release();
  open_ = false;
  const int code = std::exchange(pending_, 0);
  throw EInOutError(code);
}

void TTextFile::Flush() {
  if (pending_ != 0 || used_ == 0)
    return;
  pending_ = output_.Write(buffer_.data(), used_);
  used_ = 0;
}

}  // namespace rtl
