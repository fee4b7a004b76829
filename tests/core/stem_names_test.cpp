#include "core/stem_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace mux {
namespace {

struct NameRow {
  const char* name;
  std::optional<TChannel> channel;
};

void PrintTo(const NameRow& row, std::ostream* out) {
  *out << row.name;
}

class StemName : public testing::TestWithParam<NameRow> {};

TEST_P(StemName, IsTaggedWithItsChannel) {
  EXPECT_EQ(ChannelOfStemName(GetParam().name), GetParam().channel);
}

constexpr auto LF = TChannel::LF, CF = TChannel::CF, RF = TChannel::RF, LS = TChannel::LS,
               RS = TChannel::RS, LFE = TChannel::LFE;
constexpr std::optional<TChannel> kNone;

INSTANTIATE_TEST_SUITE_P(
    Tags, StemName,
    testing::Values(
        // The tags, one row each, behind the separators that editors use.
        NameRow{"Mix.L.wav", LF}, NameRow{"Mix_FL.wav", LF}, NameRow{"Mix-LF.wav", LF},
        NameRow{"Mix Left.wav", LF}, NameRow{"Mix.FrontLeft.wav", LF}, NameRow{"Mix.C.wav", CF},
        NameRow{"Mix_FC.wav", CF}, NameRow{"Mix-CF.wav", CF}, NameRow{"Mix-Center.wav", CF},
        NameRow{"Mix-Centre.wav", CF}, NameRow{"Mix.R.wav", RF}, NameRow{"Mix_FR.wav", RF},
        NameRow{"Mix-RF.wav", RF}, NameRow{"Mix-Right.wav", RF}, NameRow{"Mix.FrontRight.wav", RF},
        NameRow{"Mix.Ls.wav", LS}, NameRow{"Mix_SL.wav", LS}, NameRow{"Mix_BL.wav", LS},
        NameRow{"Mix.Lsur.wav", LS}, NameRow{"Mix-LeftSurround.wav", LS}, NameRow{"Mix.Rs.wav", RS},
        NameRow{"Mix_SR.wav", RS}, NameRow{"Mix_BR.wav", RS}, NameRow{"Mix.Rsur.wav", RS},
        NameRow{"Mix-RightSurround.wav", RS}, NameRow{"Mix.LFE.wav", LFE},
        NameRow{"Mix_Sub.wav", LFE}, NameRow{"Mix_SW.wav", LFE}, NameRow{"Mix-Low.wav", LFE},
        // Any case, of the tag and of the extension; the tag alone; words before it.
        NameRow{"mix.ls.WAV", LS}, NameRow{"MIX_LFE.Wav", LFE}, NameRow{"L.wav", LF},
        NameRow{"Film Mix 2.0_final.Rs.wav", RS}, NameRow{"Mix.L .wav", LF},
        // Near misses: whole words only, the last word only, WAV files only.
        NameRow{"Mix.LFE2.wav", kNone}, NameRow{"Mix.L2.wav", kNone}, NameRow{"Mix.Lss.wav", kNone},
        NameRow{"MixL.wav", kNone}, NameRow{"Mix.wav", kNone}, NameRow{"Mix.L.Final.wav", kNone},
        NameRow{"Mix Left Surround.wav", kNone}, NameRow{".wav", kNone},
        NameRow{"Mix.L.mux", kNone}, NameRow{"Mix.L.wav.txt", kNone}, NameRow{"Mix.L", kNone},
        NameRow{"Mix.Ł.wav", kNone}),
    [](const auto& row) {
      std::string name;
      for (const char c : std::string_view(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(row.index);
    });

std::vector<TStem> Stems(std::initializer_list<const char*> names) {
  std::vector<TStem> stems;
  for (const char* name : names)
    stems.push_back({name, std::nullopt});
  return stems;
}

using Placed = std::array<std::optional<std::size_t>, kChannelCount>;
using Unplaced = std::vector<TUnplacedStem>;

TEST(MatchStems, PlacesSixStemsByTheirTagsWhateverTheirOrder) {
  const auto stems = Stems({"/m/Mix_SW.wav", "/m/Mix_Rs.wav", "/m/Mix_Ls.wav", "/m/Mix_R.wav",
                            "/m/Mix_C.wav", "/m/Mix_L.wav"});
  const TStemMatch match = MatchStems(stems);
  EXPECT_EQ(match.StemOf, (Placed{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(match.Unplaced, Unplaced{});
}

TEST(MatchStems, PlacesFewerThanSix) {
  const TStemMatch match = MatchStems(Stems({"C:\\m\\Mix-Right.wav", "C:\\m\\Mix-Left.wav"}));
  EXPECT_EQ(match.StemOf, (Placed{1, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(match.Unplaced, Unplaced{});
}

TEST(MatchStems, TakesNothingAndSaysWhyWhenAnyStemCannotBePlaced) {
  std::vector<TStem> stems =
      Stems({"/m/Mix.L.wav", "/m/Mix.C.wav", "/m/Mix_FL.wav", "/m/take.wav", "/m/Mix.R.mux",
             "/m/a/Mix.Rs.wav", "/m/Mix.LFE.wav", "/m/b/Mix.LFE.wav", "/m/Mix.Ls.wav"});
  stems[5].Refusal = "The file does not exist.";
  const TStemMatch match = MatchStems(stems);
  EXPECT_EQ(match.StemOf, Placed{});
  EXPECT_EQ(match.Unplaced, (Unplaced{
                                {"Mix.L.wav", "Another dropped file is for LF too."},
                                {"Mix_FL.wav", "Another dropped file is for LF too."},
                                {"take.wav", "No channel tag at the end of the name."},
                                {"Mix.R.mux", "Not a WAV file (.wav)."},
                                {"Mix.Rs.wav", "The file does not exist."},
                                {"Mix.LFE.wav", "Another dropped file is for LFE too."},
                                {"Mix.LFE.wav", "Another dropped file is for LFE too."},
                            }));
}

TEST(MatchStems, ARefusedStemDoesNotCountForItsChannel) {
  std::vector<TStem> stems = Stems({"/m/Mix.L.wav", "/m/old/Mix.L.wav"});
  stems[1].Refusal = "It is a folder.";
  EXPECT_EQ(MatchStems(stems).Unplaced, (Unplaced{{"Mix.L.wav", "It is a folder."}}));
}

}  // namespace
}  // namespace mux
