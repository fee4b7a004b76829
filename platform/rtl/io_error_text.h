#pragma once

#include <string>

namespace rtl {

// Failure codes of file output. They are the numbers of the platform the list format comes
// from, so a failure reads the same wherever the wizard runs; each OS maps onto them.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kBrokenPipe = 109;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;
inline constexpr int kFileTooLarge = 223;
inline constexpr int kPipeNotConnected = 233;
inline constexpr int kDeviceIoError = 1117;

// The user-facing text of a failure code; these texts are the runtime's own and stay German.
std::string InOutErrorText(int code);

}  // namespace rtl
