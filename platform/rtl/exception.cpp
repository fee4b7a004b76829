#include "platform/rtl/exception.h"

#include "platform/rtl/io_error_text.h"

namespace rtl {

EInOutError::EInOutError(int code) : Exception(InOutErrorText(code)), code_(code) {}

}  // namespace rtl
