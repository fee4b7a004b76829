#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

// Root of every failure object: each one carries a text for the user.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A failure of file output: the runtime's failure code and its text.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  int ErrorCode() const { return code_; }

 private:
  int code_;
};

}  // namespace rtl
