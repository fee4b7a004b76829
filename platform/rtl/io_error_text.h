#pragma once

#include <string>

namespace rtl {

// Failure codes of file output that the runtime itself produces, beside the
// operating system's own error codes.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kBrokenPipe = 109;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;

// The user-facing text of a failure code; these texts are the runtime's own and stay German.
std::string InOutErrorText(int code);

}  // namespace rtl
