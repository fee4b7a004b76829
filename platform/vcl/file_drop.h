#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vcl {

// One file dropped on a form from a file manager.
struct TDroppedFile {
  // How the user knows it, a program text (UTF-8), for messages: the full name as dropped.
  std::string Name;
  // The full path as the list file would hold it (text.h); nothing when one of its
  // characters has no bytes there, or when it is not a file of this machine.
  std::optional<std::string> Path;
  // False for an address of another machine (a remote URL), which is never taken.
  bool Local = true;
};

// What one drop brings, as the backend received it.
struct TFileDrop {
  // Where it was dropped, in the form's client pixels.
  int X = 0;
  int Y = 0;
  std::vector<TDroppedFile> Files;
  // What the list file is written in, for PathRefusal ("code page 1252"), or empty.
  std::string Encoding;
};

}  // namespace vcl
