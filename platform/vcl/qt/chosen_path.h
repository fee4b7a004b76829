#pragma once

#include <QString>
#include <optional>
#include <string>

namespace vcl {

enum class TChosenPathMustName { ExistingFile, FileInExistingFolder };

// The bytes of a path that a chooser returned, when they can be used as they are: at most
// 259 of them, no CR or LF (a list file holds one path per line), and the same bytes name
// what the chooser showed. Qt hands back text; a name that is not valid in the locale's
// encoding comes back altered and would name another file, so the bytes are checked on
// disk. Empty when the choice must be refused.
std::optional<std::string> ChosenPathBytes(const QString& path, TChosenPathMustName mustName);

}  // namespace vcl
