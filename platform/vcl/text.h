#pragma once

#include <string>

// The two kinds of text that the layer shows, each kept in its own encoding, so that no
// string carries both:
// - a program text (a caption, a title, a hint, an accessible name, a failure text) is
//   UTF-8;
// - a path is what the list file holds: the system code page's bytes. It goes in only
//   where the name says so: a chooser's FileName and InitialDir, SetPathCaption,
//   SetPathHint.
// On Linux the two are the same bytes. On Windows each is turned into UTF-16 from its own
// encoding where it reaches the system.
namespace vcl {

// `path` as a program text, for a text that shows a path among words of its own.
std::string TextOfPath(const std::string& path);

}  // namespace vcl
