#include "platform/vcl/qt/chosen_path.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "platform/vcl/path_refusal.h"

namespace vcl {

std::optional<std::string> PickedPathBytes(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  if (encoded.isEmpty() || QFile::decodeName(encoded) != path)
    return std::nullopt;
  std::string bytes = encoded.toStdString();
  // A replacement character stands for bytes that Qt could not decode: unless a file of
  // exactly these bytes exists, the user picked one whose name we cannot write.
  std::error_code error;
  if (path.contains(QChar::ReplacementCharacter) && !std::filesystem::exists(bytes, error))
    return std::nullopt;
  return bytes;
}

std::optional<std::string> ChosenPathBytes(const QString& path, TChosenPathMustName mustName) {
  std::optional<std::string> bytes = PickedPathBytes(path);
  if (PathRefusal(bytes, {}))
    return std::nullopt;

  const std::filesystem::path fsPath(*bytes);
  std::error_code error;
  switch (mustName) {
    case TChosenPathMustName::ExistingFile:
      if (!std::filesystem::exists(fsPath, error) || std::filesystem::is_directory(fsPath, error))
        return std::nullopt;
      break;
    case TChosenPathMustName::FileInExistingFolder:
      if (!std::filesystem::is_directory(fsPath.parent_path(), error))
        return std::nullopt;
      break;
  }
  return bytes;
}

}  // namespace vcl
