#pragma once

#include <QString>
#include <optional>
#include <string>

namespace vcl {

// The bytes that name exactly the file that a chooser showed, or nothing when Qt's text
// of it has none: a name that is not valid in the locale's encoding comes back altered
// and would name another file, so such a name is checked on disk.
std::optional<std::string> PickedPathBytes(const QString& path);

enum class TChosenPathMustName { ExistingFile, FileInExistingFolder };

// The bytes of a path that a chooser returned, when they can be used as they are: the
// path is one that the list file can hold (PathRefusal) and names what it must name.
// Empty when the choice must be refused.
std::optional<std::string> ChosenPathBytes(const QString& path, TChosenPathMustName mustName);

}  // namespace vcl
