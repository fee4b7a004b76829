#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/channels.h"

namespace mux {

// The last part of a path, after its last '/' or '\' (a folder's too, written with a
// separator at its end); the whole path when it has no such part.
std::string_view FileNameOf(std::string_view path);

// Whether a file name ends in ".wav", in any case.
bool IsWavName(std::string_view fileName);

// The channel that a WAV file's name is tagged with, as audio editors name the stems of a
// mix ("Mix.L.wav", "Mix_FL.wav", "Mix-Left.wav"): the last word before ".wav", words
// split at '.', '_', '-' and spaces, looked up without case in one table of tags. Nothing
// for a name that is not a WAV file's or that ends in no known tag.
std::optional<TChannel> ChannelOfStemName(std::string_view fileName);

// One dropped file, by its full name, and why it cannot be taken at all when the platform
// already found out (a folder, a missing file, a path the list cannot hold).
struct TStem {
  std::string Name;
  std::optional<std::string> Refusal;
};

// Why a stem cannot be taken for any channel: its refusal, or a name that is not a WAV
// file's; nothing when it can.
std::optional<std::string> RefusalOf(const TStem& stem);

// A file that could not be placed: its name without the folder, and why.
struct TUnplacedStem {
  std::string Name;
  std::string Why;
  bool operator==(const TUnplacedStem&) const = default;
};

// Which stem goes to which channel. Only a complete, unambiguous match is taken: every
// stem names exactly one channel and no channel gets two; otherwise Unplaced lists each
// stem that stands in the way, in the order given, and no channel is matched.
struct TStemMatch {
  std::array<std::optional<std::size_t>, kChannelCount> StemOf;  // index into the stems
  std::vector<TUnplacedStem> Unplaced;
};

TStemMatch MatchStems(std::span<const TStem> stems);

}  // namespace mux
