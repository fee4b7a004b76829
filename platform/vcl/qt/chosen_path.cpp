#include "platform/vcl/qt/chosen_path.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "platform/rtl/full_path.h"

namespace vcl {

std::optional<std::string> ChosenPathBytes(const QString& path, TChosenPathMustName mustName) {
  const QByteArray encoded = QFile::encodeName(path);
  if (encoded.isEmpty() || QFile::decodeName(encoded) != path)
    return std::nullopt;
  if (std::size_t(encoded.size()) > rtl::kMaxPathLength)
    return std::nullopt;
  if (encoded.contains('\r') || encoded.contains('\n'))
    return std::nullopt;

  std::string bytes = encoded.toStdString();
  const std::filesystem::path fsPath(bytes);
  std::error_code error;
  switch (mustName) {
    case TChosenPathMustName::ExistingFile:
      if (!std::filesystem::exists(fsPath, error) || std::filesystem::is_directory(fsPath, error))
        return std::nullopt;
      break;
    case TChosenPathMustName::FileInExistingFolder:
      if (!std::filesystem::is_directory(fsPath.parent_path(), error))
        return std::nullopt;
      // A replacement character stands for bytes that Qt could not decode: unless a file
      // of exactly these bytes exists, the user picked one whose name we cannot write.
      if (path.contains(QChar::ReplacementCharacter) && !std::filesystem::exists(fsPath, error))
        return std::nullopt;
      break;
  }
  return bytes;
}

}  // namespace vcl
