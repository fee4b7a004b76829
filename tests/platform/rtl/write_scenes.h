#pragma once

namespace rtl::testing {

// The ways a list is written, each checked for what a failed step or a crash leaves
// behind: replacing the old file (its temporary file unnamed until the end, or named from
// the start), writing a hard-linked file in place over a longer or shorter old content,
// and making a new file, with a temporary file or, in a folder that takes none, directly.
enum class Scene {
  Replace,
  NamedTemporary,
  InPlaceShrinking,
  InPlaceGrowing,
  NewFile,
  NewFileWithoutTemporary
};

}  // namespace rtl::testing
