#include "core/stem_names.h"

#include <algorithm>

namespace mux {

namespace {

struct TStemTag {
  std::string_view Tag;
  TChannel Channel;
};

// What audio editors and converters write after a stem's name: the short film and
// music-studio codes, the codes of multichannel WAV files (FL, BL, SL, ...), and the words.
// Whole words only, so "LFE" is never "LF" and "Ls" never "L".
constexpr TStemTag kStemTags[] = {
    {"L", TChannel::LF},
    {"FL", TChannel::LF},
    {"LF", TChannel::LF},
    {"Left", TChannel::LF},
    {"FrontLeft", TChannel::LF},
    {"C", TChannel::CF},
    {"FC", TChannel::CF},
    {"CF", TChannel::CF},
    {"Center", TChannel::CF},
    {"Centre", TChannel::CF},
    {"R", TChannel::RF},
    {"FR", TChannel::RF},
    {"RF", TChannel::RF},
    {"Right", TChannel::RF},
    {"FrontRight", TChannel::RF},
    {"Ls", TChannel::LS},
    {"SL", TChannel::LS},
    {"BL", TChannel::LS},
    {"Lsur", TChannel::LS},
    {"LeftSurround", TChannel::LS},
    {"Rs", TChannel::RS},
    {"SR", TChannel::RS},
    {"BR", TChannel::RS},
    {"Rsur", TChannel::RS},
    {"RightSurround", TChannel::RS},
    {"LFE", TChannel::LFE},
    {"Sub", TChannel::LFE},
    {"SW", TChannel::LFE},
    {"Low", TChannel::LFE},
};

constexpr std::string_view kWavExtension = ".wav";
constexpr std::string_view kWordSeparators = "._- ";

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view LastWord(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kWordSeparators);
  if (end == std::string_view::npos)
    return {};
  text = text.substr(0, end + 1);
  const std::size_t separator = text.find_last_of(kWordSeparators);
  return separator == std::string_view::npos ? text : text.substr(separator + 1);
}

std::string SharedChannel(TChannel channel) {
  return "Another dropped file is for " + std::string(TextsOf(channel).Code) + " too.";
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  const std::size_t end = path.find_last_not_of("/\\");
  if (end == std::string_view::npos)
    return path;
  const std::string_view trimmed = path.substr(0, end + 1);
  const std::size_t separator = trimmed.find_last_of("/\\");
  return separator == std::string_view::npos ? trimmed : trimmed.substr(separator + 1);
}

bool IsWavName(std::string_view fileName) {
  return fileName.size() >= kWavExtension.size() &&
         SameWithoutCase(fileName.substr(fileName.size() - kWavExtension.size()), kWavExtension);
}

std::optional<TChannel> ChannelOfStemName(std::string_view fileName) {
  if (!IsWavName(fileName))
    return std::nullopt;
  const std::string_view tag = LastWord(fileName.substr(0, fileName.size() - kWavExtension.size()));
  for (const TStemTag& row : kStemTags) {
    if (SameWithoutCase(tag, row.Tag))
      return row.Channel;
  }
  return std::nullopt;
}

std::optional<std::string> RefusalOf(const TStem& stem) {
  if (stem.Refusal)
    return stem.Refusal;
  if (!IsWavName(FileNameOf(stem.Name)))
    return "Not a WAV file (.wav).";
  return std::nullopt;
}

TStemMatch MatchStems(std::span<const TStem> stems) {
  std::vector<std::optional<std::string>> refusalOf;
  std::vector<std::optional<TChannel>> channelOf;
  std::array<std::size_t, kChannelCount> filesFor{};
  for (const TStem& stem : stems) {
    refusalOf.push_back(RefusalOf(stem));
    channelOf.push_back(refusalOf.back() ? std::nullopt : ChannelOfStemName(FileNameOf(stem.Name)));
    if (channelOf.back())
      ++filesFor[IndexOf(*channelOf.back())];
  }

  TStemMatch match;
  for (std::size_t i = 0; i < stems.size(); ++i) {
    const std::string name(FileNameOf(stems[i].Name));
    if (refusalOf[i])
      match.Unplaced.push_back({name, *refusalOf[i]});
    else if (!channelOf[i])
      match.Unplaced.push_back({name, "No channel tag at the end of the name."});
    else if (filesFor[IndexOf(*channelOf[i])] > 1)
      match.Unplaced.push_back({name, SharedChannel(*channelOf[i])});
    else
      match.StemOf[IndexOf(*channelOf[i])] = i;
  }
  if (!match.Unplaced.empty())
    match.StemOf = {};
  return match;
}

}  // namespace mux
