// The window's behaviour, through the GUI layer only, so that every backend runs this file.
#include "ui/MainForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/button.h"
#include "platform/vcl/file_chooser.h"
#include "platform/vcl/label.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/static_text.h"
#include "tests/ui/window_test_kit.h"

namespace {

using namespace vcl;

const char* const kCodes[] = {"LF", "CF", "RF", "LS", "RS", "LFE"};

// Each speaker's chooser title, as designed.
struct ChannelRow {
  const char* code;
  const char* chooserTitle;
};

const ChannelRow kChannels[] = {
    {"LF", "Select WAV file for Left Front channel"},
    {"CF", "Select WAV file for Center Front channel"},
    {"RF", "Select WAV file for Right Front channel"},
    {"LS", "Select WAV file for Left Surround channel"},
    {"RS", "Select WAV file for Right Surround channel"},
    {"LFE", "Select WAV file for Low Frequency Effects channel"},
};

const TOpenOptions kWavOptions = {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                                  TOpenOption::ofFileMustExist, TOpenOption::ofEnableSizing};
const TOpenOptions kListOptions = {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                                   TOpenOption::ofEnableSizing};

class MainForm : public ShownWizardTest {
 protected:
  template <class T = TControl>
  T& Find(const std::string& name) const {
    TComponent* component = form_->FindComponent(name);
    if (component == nullptr)
      throw std::runtime_error("no control " + name);
    return dynamic_cast<T&>(*component);
  }
  std::string PathShown(const std::string& field) const {
    return Find<TStaticText>(field).Caption();
  }
  bool Filled(const std::string& square) const {
    return Find<TShape>(square).Brush().Color == TColor::clWindowText;
  }
  bool OKEnabled() const { return Find("btnOK").Enabled(); }

  // Clicks a speaker's button or "Save as:", the chooser answering `path` (or cancelling).
  void Choose(const std::string& control, std::optional<std::string> path) {
    chooser_.Answer(std::move(path));
    if (control.starts_with("sbt"))
      Find<TSpeedButton>(control).Click();
    else
      Find<TButton>(control).Click();
  }
  void ChooseAll() {
    for (const char* code : kCodes)
      Choose(std::string("sbt") + code, folder_.MakeFile(std::string(code) + ".wav"));
    Choose("btnSaveAs", folder_.Path("out.mux"));
  }
  const TFileChooserRequest& LastRun() const { return chooser_.runs.back(); }
  // The speaker `code` shows `path` with its square filled; the others show nothing.
  void ExpectOnlyChosen(const std::string& code, const std::string& path) const {
    for (const char* other : kCodes) {
      const bool chosen = other == code;
      EXPECT_EQ(PathShown(std::string("st") + other), chosen ? path : "") << other;
      EXPECT_EQ(Filled(std::string("sh") + other), chosen) << other;
    }
  }
};

// The designed window, written out here rather than read from the code that builds it.
enum class Kind { Shape, Label, Bevel, SpeedButton, StaticText, Button };

struct Edges {
  int left, top, right, bottom;
  bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "{" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << "}";
}

struct Designed {
  const char* name;
  Kind kind;
  struct {
    int left, top, width, height;
  } design;    // as designed, for a text height of 13 pixels
  Edges at16;  // at a text height of 16 (large fonts): each edge times 16/13, rounded
  const char* text;
  TAlignment alignment;  // labels only
  bool autoSize;         // labels only: as wide as the caption, the right edge kept
};

constexpr auto L = TAlignment::taLeftJustify;
constexpr auto C = TAlignment::taCenter;
constexpr auto R = TAlignment::taRightJustify;

const Designed kDesign[] = {
    {"shBox", Kind::Shape, {24, 40, 129, 129}, {30, 49, 188, 208}, "", L, false},
    {"shLF", Kind::Shape, {8, 24, 33, 33}, {10, 30, 50, 70}, "", L, false},
    {"shCF", Kind::Shape, {72, 24, 33, 33}, {89, 30, 129, 70}, "", L, false},
    {"shRF", Kind::Shape, {136, 24, 33, 33}, {167, 30, 208, 70}, "", L, false},
    {"shLS", Kind::Shape, {8, 152, 33, 33}, {10, 187, 50, 228}, "", L, false},
    {"shRS", Kind::Shape, {136, 152, 33, 33}, {167, 187, 208, 228}, "", L, false},
    {"shLFE", Kind::Shape, {72, 88, 33, 33}, {89, 108, 129, 149}, "", L, false},
    {"lblLF", Kind::Label, {212, 16, 45, 13}, {261, 20, 316, 36}, "Left front:", R, true},
    {"Label1", Kind::Label, {199, 40, 58, 13}, {245, 49, 316, 65}, "Center front:", R, true},
    {"Label2", Kind::Label, {205, 64, 52, 13}, {252, 79, 316, 95}, "Right front:", R, true},
    {"Label3", Kind::Label, {192, 88, 65, 13}, {236, 108, 316, 124}, "Left surround:", R, true},
    {"Label4", Kind::Label, {185, 112, 72, 13}, {228, 138, 316, 154}, "Right surround:", R, true},
    {"Label5", Kind::Label, {235, 136, 22, 13}, {289, 167, 316, 183}, "LFE:", R, true},
    {"Bevel1", Kind::Bevel, {184, 160, 401, 9}, {226, 197, 720, 208}, "", L, false},
    {"sbtLF", Kind::SpeedButton, {8, 24, 33, 33}, {10, 30, 50, 70}, "", L, false},
    {"sbtCF", Kind::SpeedButton, {72, 24, 33, 33}, {89, 30, 129, 70}, "", L, false},
    {"sbtRF", Kind::SpeedButton, {136, 24, 33, 33}, {167, 30, 208, 70}, "", L, false},
    {"sbtLS", Kind::SpeedButton, {8, 152, 33, 33}, {10, 187, 50, 228}, "", L, false},
    {"sbtRS", Kind::SpeedButton, {136, 152, 33, 33}, {167, 187, 208, 228}, "", L, false},
    {"sbtLFE", Kind::SpeedButton, {72, 88, 33, 33}, {89, 108, 129, 149}, "", L, false},
    {"Label6", Kind::Label, {8, 8, 33, 13}, {10, 10, 50, 26}, "LF", L, false},
    {"Label7", Kind::Label, {72, 8, 33, 13}, {89, 10, 129, 26}, "CF", C, false},
    {"Label8", Kind::Label, {136, 8, 33, 13}, {167, 10, 208, 26}, "RF", R, false},
    {"Label9", Kind::Label, {8, 188, 33, 13}, {10, 231, 50, 247}, "LS", L, false},
    {"Label10", Kind::Label, {136, 188, 33, 13}, {167, 231, 208, 247}, "RS", R, false},
    {"Label11", Kind::Label, {72, 124, 33, 13}, {89, 153, 129, 169}, "LFE", C, false},
    {"stLF", Kind::StaticText, {264, 16, 321, 17}, {325, 20, 720, 41}, "", L, false},
    {"stCF", Kind::StaticText, {264, 40, 321, 17}, {325, 49, 720, 70}, "", L, false},
    {"stRF", Kind::StaticText, {264, 64, 321, 17}, {325, 79, 720, 100}, "", L, false},
    {"stLS", Kind::StaticText, {264, 88, 321, 17}, {325, 108, 720, 129}, "", L, false},
    {"stRS", Kind::StaticText, {264, 112, 321, 17}, {325, 138, 720, 159}, "", L, false},
    {"stLFE", Kind::StaticText, {264, 136, 321, 17}, {325, 167, 720, 188}, "", L, false},
    {"stMux", Kind::StaticText, {264, 168, 321, 17}, {325, 207, 720, 228}, "", L, false},
    {"btnSaveAs", Kind::Button, {184, 168, 73, 17}, {226, 207, 316, 228}, "Save as:", L, false},
    {"btnCancel", Kind::Button, {520, 200, 65, 25}, {640, 246, 720, 277}, "Cancel", L, false},
    {"btnOK", Kind::Button, {448, 200, 65, 25}, {551, 246, 631, 277}, "OK", L, false},
};

Kind KindOf(const TComponent& component) {
  if (dynamic_cast<const TShape*>(&component))
    return Kind::Shape;
  if (dynamic_cast<const TLabel*>(&component))
    return Kind::Label;
  if (dynamic_cast<const TBevel*>(&component))
    return Kind::Bevel;
  if (dynamic_cast<const TSpeedButton*>(&component))
    return Kind::SpeedButton;
  if (dynamic_cast<const TStaticText*>(&component))
    return Kind::StaticText;
  if (dynamic_cast<const TButton*>(&component))
    return Kind::Button;
  throw std::runtime_error("a control of no designed kind");
}

// The window is tabled at two text heights: 13, the design's own, and 16, where rounding
// and truncation give different places.
Edges ExpectedEdges(const Designed& row, int textHeight) {
  if (textHeight == 16)
    return row.at16;
  return {row.design.left, row.design.top, row.design.left + row.design.width,
          row.design.top + row.design.height};
}

Edges EdgesOf(const TControl& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(),
          control.Top() + control.Height()};
}

TEST_F(MainForm, LayoutIsTheDesignedOne) {
  EXPECT_EQ(form_->Name(), "fmMain");
  EXPECT_EQ(form_->Caption(), "Vessiro MUX Wizard");
  const int textHeight = form_->TextHeight();
  ASSERT_TRUE(textHeight == 13 || textHeight == 16)
      << "the window is tabled at text heights 13 and 16, not " << textHeight;
  // The run at large fonts must really have them.
  if (const char* asked = std::getenv("MUX_TEST_TEXT_HEIGHT")) {
    ASSERT_EQ(textHeight, std::atoi(asked));
  }
  const std::pair<int, int> client = {form_->ClientWidth(), form_->ClientHeight()};
  EXPECT_EQ(client, textHeight == 13 ? std::pair(593, 233) : std::pair(730, 287));

  // Creation order: the controls, then the two choosers.
  std::vector<std::string> created;
  for (int i = 0; i < form_->ComponentCount(); ++i)
    created.push_back(form_->Components(i)->Name());
  std::vector<std::string> designed;
  for (const Designed& row : kDesign)
    designed.push_back(row.name);
  designed.insert(designed.end(), {"dlgOpen", "dlgSave"});
  ASSERT_EQ(created, designed);

  for (const Designed& row : kDesign) {
    SCOPED_TRACE(row.name);
    const TControl& control = Find(row.name);
    ASSERT_EQ(KindOf(control), row.kind);
    EXPECT_EQ(control.TabStop(), row.kind == Kind::Button);
    Edges expected = ExpectedEdges(row, textHeight);
    if (row.autoSize) {
      // The caption's own width, measured by the toolkit, left of the designed right edge.
      expected.left = expected.right - CaptionWidth(*form_, row.text);
      EXPECT_EQ(control.Width(), CaptionWidth(*form_, row.text));
    }
    EXPECT_EQ(EdgesOf(control), expected);
    switch (row.kind) {
      case Kind::Label:
        EXPECT_EQ(Find<TLabel>(row.name).Caption(), row.text);
        EXPECT_EQ(Find<TLabel>(row.name).Alignment(), row.alignment);
        EXPECT_EQ(Find<TLabel>(row.name).AutoSize(), row.autoSize);
        break;
      case Kind::StaticText:
        EXPECT_EQ(Find<TStaticText>(row.name).Caption(), row.text);
        break;
      case Kind::Button:
        EXPECT_EQ(Find<TButton>(row.name).Caption(), row.text);
        break;
      default:
        break;
    }
  }

  const TPen roomPen{TColor::clWindowText, 3};
  EXPECT_EQ(Find<TShape>("shBox").Pen(), roomPen);
  EXPECT_EQ(Find<TShape>("shBox").Brush().Style, TBrushStyle::bsClear);
  for (const char* code : kCodes) {
    const TPen speakerPen{TColor::clWindowText, 1};
    const TBrush unfilled{TColor::clBtnFace, TBrushStyle::bsSolid};
    EXPECT_EQ(Find<TShape>(std::string("sh") + code).Pen(), speakerPen) << code;
    EXPECT_EQ(Find<TShape>(std::string("sh") + code).Brush(), unfilled) << code;
  }

  EXPECT_TRUE(Find<TButton>("btnOK").Default());
  EXPECT_FALSE(Find<TButton>("btnCancel").Default());
  EXPECT_FALSE(Find<TButton>("btnSaveAs").Default());
  EXPECT_EQ(form_->CancelButton(), &Find<TButton>("btnCancel"));
  const std::vector<TControl*> tabOrder = {&Find("btnSaveAs"), &Find("btnCancel"), &Find("btnOK")};
  EXPECT_EQ(form_->TabOrder(), tabOrder);
}

TEST_F(MainForm, StartsEmptyWithOKDisabledAndFocusOnCancel) {
  for (const char* field : {"stLF", "stCF", "stRF", "stLS", "stRS", "stLFE", "stMux"})
    EXPECT_EQ(PathShown(field), "") << field;
  for (const char* code : kCodes)
    EXPECT_FALSE(Filled(std::string("sh") + code)) << code;
  EXPECT_FALSE(OKEnabled());
  EXPECT_EQ(form_->ActiveControl(), &Find("btnCancel"));
  EXPECT_FALSE(form_->Selection().IsComplete());
  EXPECT_TRUE(chooser_.runs.empty());
}

struct KeyCase {
  const char* name;
  TKey key;
  TShiftState shift;
  bool closes;
};

class EnterAndEsc : public MainForm, public testing::WithParamInterface<KeyCase> {};

TEST_P(EnterAndEsc, ActOnlyWithoutShiftCtrlOrAlt) {
  // Everything chosen, so a key that pressed OK would write the list. The focus stays on
  // Cancel, so Enter presses it just as Esc does.
  ChooseAll();
  ASSERT_TRUE(OKEnabled());
  ASSERT_EQ(form_->ActiveControl(), &Find("btnCancel"));
  form_->SendKey(GetParam().key, GetParam().shift);
  EXPECT_EQ(form_->Visible(), !GetParam().closes);
  EXPECT_EQ(folder_.Read("out.mux"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(MainForm, EnterAndEsc,
                         testing::Values(KeyCase{"Enter", vkReturn, ssNone, true},
                                         KeyCase{"Esc", vkEscape, ssNone, true},
                                         KeyCase{"ShiftEnter", vkReturn, ssShift, false},
                                         KeyCase{"CtrlEnter", vkReturn, ssCtrl, false},
                                         KeyCase{"AltEnter", vkReturn, ssAlt, false},
                                         KeyCase{"ShiftEsc", vkEscape, ssShift, false},
                                         KeyCase{"CtrlEsc", vkEscape, ssCtrl, false},
                                         KeyCase{"AltEsc", vkEscape, ssAlt, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainForm, EnterPressesTheFocusedButton) {
  ChooseAll();
  form_->SetActiveControl(&Find("btnSaveAs"));
  chooser_.Answer(std::nullopt);
  form_->SendKey(vkReturn);
  ASSERT_EQ(chooser_.runs.size(), 8u);
  EXPECT_EQ(LastRun().Title, "Vessiro MUX list file");
  EXPECT_TRUE(form_->Visible());

  form_->SetActiveControl(&Find("btnOK"));
  form_->SendKey(vkReturn);
  EXPECT_FALSE(form_->Visible());
  EXPECT_NE(folder_.Read("out.mux"), "<missing>");
}

TEST_F(MainForm, TabCyclesThePushButtonsAndTakesOKOnceEnabled) {
  auto visit = [&](int times, TShiftState shift = ssNone) {
    std::vector<std::string> order;
    for (int i = 0; i < times; ++i) {
      form_->SendKey(vkTab, shift);
      order.push_back(form_->ActiveControl() ? form_->ActiveControl()->Name() : "(none)");
    }
    return order;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(visit(4), (Names{"btnSaveAs", "btnCancel", "btnSaveAs", "btnCancel"}));
  ChooseAll();
  EXPECT_EQ(visit(4), (Names{"btnOK", "btnSaveAs", "btnCancel", "btnOK"}));
  EXPECT_EQ(visit(3, ssShift), (Names{"btnCancel", "btnSaveAs", "btnOK"}));
}

TEST_F(MainForm, EscCancelAndCloseEndWithoutWriting) {
  for (const char* how : {"Esc", "Cancel", "Close"}) {
    SCOPED_TRACE(how);
    form_ = std::make_unique<TfmMain>();
    form_->Show();
    ChooseAll();
    ASSERT_TRUE(OKEnabled());
    if (std::string(how) == "Esc")
      form_->SendKey(vkEscape);
    else if (std::string(how) == "Cancel")
      Find<TButton>("btnCancel").Click();
    else
      form_->Close();
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(folder_.Read("out.mux"), "<missing>");
  }
}

TEST_F(MainForm, CtrlDigitsChooseTheChannelsInOrderAndCtrlSTheListFile) {
  TKey digit = '1';
  for (const ChannelRow& row : kChannels) {
    const std::string code = row.code;
    const std::string wav = folder_.MakeFile(code + ".wav");
    chooser_.Answer(wav);
    form_->SendKey(digit++, ssCtrl);
    ASSERT_EQ(chooser_.runs.size(), std::size_t(digit - '1')) << code;
    EXPECT_EQ(LastRun().Title, row.chooserTitle);
    EXPECT_EQ(PathShown("st" + code), wav);
    EXPECT_TRUE(Filled("sh" + code));
  }
  EXPECT_FALSE(OKEnabled());
  chooser_.Answer(folder_.Path("out.mux"));
  form_->SendKey('S', ssCtrl);
  EXPECT_EQ(LastRun().Title, "Vessiro MUX list file");
  EXPECT_EQ(PathShown("stMux"), folder_.Path("out.mux"));
  EXPECT_TRUE(OKEnabled());
  EXPECT_EQ(form_->ActiveControl(), &Find("btnCancel"));  // the focus stays where it was
}

TEST_F(MainForm, ShortcutsTakeCtrlAlone) {
  const std::pair<TKey, TShiftState> keys[] = {
      {'1', ssNone}, {'1', ssCtrl | ssShift}, {'1', ssAlt}, {'1', ssCtrl | ssAlt},  {'7', ssCtrl},
      {'0', ssCtrl}, {'S', ssNone},           {'S', ssAlt}, {'S', ssCtrl | ssShift}};
  for (const auto& [key, shift] : keys)
    form_->SendKey(key, shift);
  EXPECT_TRUE(chooser_.runs.empty());
  EXPECT_TRUE(form_->Visible());
}

TEST_F(MainForm, ShortcutsAreIgnoredWhileAChooserOrTheErrorBoxIsOpen) {
  chooser_.WhileOpen = [&] {
    form_->SendKey('2', ssCtrl);
    form_->SendKey('S', ssCtrl);
  };
  chooser_.Answer(std::nullopt);
  form_->SendKey('1', ssCtrl);
  EXPECT_EQ(chooser_.runs.size(), 1u);

  ChooseAll();
  std::filesystem::create_directory(folder_.Path("gone"));
  Choose("btnSaveAs", folder_.Path("gone/list.mux"));
  std::filesystem::current_path(folder_.Path(""));
  std::filesystem::remove_all(folder_.Path("gone"));
  const std::size_t runs = chooser_.runs.size();
  box_.Expect();
  box_.WhileOpen = [&] {
    form_->SendKey('3', ssCtrl);
    form_->SendKey('S', ssCtrl);
  };
  Find<TButton>("btnOK").Click();
  EXPECT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(chooser_.runs.size(), runs);
  // Once the box is closed they work again.
  chooser_.Answer(std::nullopt);
  form_->SendKey('3', ssCtrl);
  EXPECT_EQ(chooser_.runs.size(), runs + 1);
}

struct Spoken {
  const char* code;
  const char* speaker;
  const char* shortcut;
  const char* field;
  const char* caption;  // the row's caption
  const char* letter;   // the speaker's letters on the diagram
};

TEST_F(MainForm, SpeakersAndPathFieldsTellTheirNameStateAndShortcut) {
  const Spoken kSpoken[] = {
      {"LF", "Left front speaker", "Ctrl+1", "Left front file", "lblLF", "Label6"},
      {"CF", "Center front speaker", "Ctrl+2", "Center front file", "Label1", "Label7"},
      {"RF", "Right front speaker", "Ctrl+3", "Right front file", "Label2", "Label8"},
      {"LS", "Left surround speaker", "Ctrl+4", "Left surround file", "Label3", "Label9"},
      {"RS", "Right surround speaker", "Ctrl+5", "Right surround file", "Label4", "Label10"},
      {"LFE", "Low frequency effects speaker", "Ctrl+6", "Low frequency effects file", "Label5",
       "Label11"},
  };
  auto check = [&](const Spoken& row, const std::string& path) {
    SCOPED_TRACE(row.code);
    const std::string state = path.empty() ? "no file chosen" : path;
    const std::string description = std::string(row.speaker) + ", " + row.shortcut + ": " + state;
    const auto& button = Find<TSpeedButton>(std::string("sbt") + row.code);
    EXPECT_EQ(button.AccessibleName(), row.speaker);
    EXPECT_EQ(button.AccessibleDescription(), description);
    EXPECT_EQ(button.AccessibleShortcut(), row.shortcut);
    EXPECT_EQ(button.Hint(), description);
    // The row that a screen reader reads: its caption names the field, which says which
    // speaker and key choose it, and reads "no file chosen" while it is empty.
    const auto& field = Find<TStaticText>(std::string("st") + row.code);
    EXPECT_EQ(field.AccessibleName(), row.field);
    EXPECT_EQ(field.Hint(), path);  // the whole path, which the field may cut off
    EXPECT_EQ(field.AccessibleDescription(), std::string(row.speaker) + ", " + row.shortcut);
    EXPECT_EQ(field.AccessibleEmptyValue(), "no file chosen");
    EXPECT_EQ(Find<TLabel>(row.caption).FocusControl(), &field);
    // The diagram's letter says nothing that the speaker's row does not.
    EXPECT_TRUE(Find(row.letter).AccessibleHidden());
  };
  for (const Spoken& row : kSpoken)
    check(row, "");
  EXPECT_EQ(Find("stMux").AccessibleName(), "List file");
  EXPECT_EQ(Find("stMux").AccessibleDescription(), "Save as, Ctrl+S");
  EXPECT_EQ(Find<TStaticText>("stMux").AccessibleEmptyValue(), "no file chosen");
  EXPECT_EQ(Find("stMux").Hint(), "");
  // Read when the window opens: the only way to learn the keys without a mouse.
  EXPECT_EQ(form_->AccessibleDescription(),
            "Ctrl+1 to Ctrl+6 choose the files of the six speakers, Ctrl+S the list file; Tab "
            "moves between Save as, Cancel and OK, Enter presses the focused button, Esc "
            "cancels.");

  ChooseAll();
  for (const Spoken& row : kSpoken)
    check(row, folder_.Path(std::string(row.code) + ".wav"));
  EXPECT_EQ(Find("stMux").Hint(), folder_.Path("out.mux"));
  // Read when the window comes back from a chooser: what was chosen, first.
  EXPECT_EQ(form_->AccessibleDescription(), "List file: " + folder_.Path("out.mux"));
  Choose("sbtRS", folder_.Path("RS.wav"));
  EXPECT_EQ(form_->AccessibleDescription(), "Right surround file: " + folder_.Path("RS.wav"));
}

class ChannelChoice : public MainForm, public testing::WithParamInterface<ChannelRow> {};

TEST_P(ChannelChoice, RunsTheWavChooserShowsThePathAndFillsTheSquare) {
  const std::string code = GetParam().code;
  const std::string take = folder_.MakeFile("take.wav");
  folder_.MakeFile("sub/other.wav");
  Choose("sbt" + code, folder_.Path("sub/../take.wav"));

  ASSERT_EQ(chooser_.runs.size(), 1u);
  const TFileChooserRequest& run = LastRun();
  EXPECT_EQ(run.Kind, TFileDialogKind::Open);
  EXPECT_EQ(run.Title, GetParam().chooserTitle);
  EXPECT_EQ(run.Filter, "Microsoft PCM Wave file (*.wav)|*.wav");
  EXPECT_EQ(run.DefaultExt, "wav");
  EXPECT_EQ(run.FileName, "*.wav");
  EXPECT_EQ(run.InitialDir, ".");
  EXPECT_EQ(run.Options, kWavOptions);

  ExpectOnlyChosen(code, take);  // dot segments folded
  EXPECT_FALSE(OKEnabled());
}

INSTANTIATE_TEST_SUITE_P(MainForm, ChannelChoice, testing::ValuesIn(kChannels),
                         [](const auto& row) { return std::string(row.param.code); });

TEST_F(MainForm, ChoiceLeavesTheCurrentFolderAtTheChosenFile) {
  const std::string take = folder_.MakeFile("sub/take.wav");
  Choose("sbtLF", take);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder_.Path("sub")));
  std::filesystem::create_directory(folder_.Path("lists"));
  Choose("btnSaveAs", folder_.Path("lists/x.mux"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder_.Path("lists")));
}

TEST_F(MainForm, CancelledChoiceChangesNothing) {
  const std::string wav = folder_.MakeFile("a.wav");
  Choose("sbtLF", wav);
  Choose("sbtLF", std::nullopt);
  Choose("sbtCF", std::nullopt);
  Choose("btnSaveAs", std::nullopt);
  EXPECT_EQ(chooser_.runs.size(), 4u);
  EXPECT_EQ(PathShown("stLF"), wav);
  EXPECT_TRUE(Filled("shLF"));
  EXPECT_EQ(PathShown("stCF"), "");
  EXPECT_FALSE(Filled("shCF"));
  EXPECT_EQ(PathShown("stMux"), "");
  EXPECT_FALSE(OKEnabled());
}

// A path that the selection cannot take (longer than 259 characters once expanded), should
// a chooser ever return one: the handler marks nothing and shows nothing.
struct GuardCase {
  const char* name;
  const char* button;
  const char* field;
  const char* square;  // none for the list file
};

class RefusedPathGuard : public MainForm, public testing::WithParamInterface<GuardCase> {};

TEST_P(RefusedPathGuard, LeavesTheRowEmptyAndTheSquareUnfilled) {
  const GuardCase& c = GetParam();
  Choose(c.button, folder_.Path(std::string(260, 'x') + ".wav"));
  EXPECT_EQ(PathShown(c.field), "");
  EXPECT_EQ(Find(c.field).Hint(), "");
  if (c.square != nullptr) {
    EXPECT_FALSE(Filled(c.square));
  }
  EXPECT_FALSE(OKEnabled());
}

INSTANTIATE_TEST_SUITE_P(MainForm, RefusedPathGuard,
                         testing::Values(GuardCase{"Channel", "sbtLS", "stLS", "shLS"},
                                         GuardCase{"ListFile", "btnSaveAs", "stMux", nullptr}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainForm, ChoosingAgainReplacesThePathAndKeepsOK) {
  ChooseAll();
  const std::string second = folder_.MakeFile("second.wav");
  Choose("sbtRS", second);
  EXPECT_EQ(LastRun().FileName, "*.wav");  // reset before every run
  EXPECT_EQ(LastRun().Title, "Select WAV file for Right Surround channel");
  EXPECT_EQ(PathShown("stRS"), second);
  EXPECT_TRUE(Filled("shRS"));
  EXPECT_TRUE(OKEnabled());
}

class OKFollowsCompleteness : public MainForm, public testing::WithParamInterface<bool> {};

TEST_P(OKFollowsCompleteness, WithTheListFileFirstOrLast) {
  const bool listFirst = GetParam();
  const std::string wav = folder_.MakeFile("same.wav");  // one file may serve every channel
  if (listFirst)
    Choose("btnSaveAs", folder_.Path("out.mux"));
  for (const char* code : kCodes) {
    EXPECT_FALSE(OKEnabled()) << code;
    Choose(std::string("sbt") + code, wav);
  }
  EXPECT_EQ(OKEnabled(), listFirst);
  if (!listFirst)
    Choose("btnSaveAs", folder_.Path("out.mux"));
  EXPECT_TRUE(OKEnabled());
  EXPECT_EQ(folder_.Read("out.mux"), "<missing>");  // choosing writes nothing
}

INSTANTIATE_TEST_SUITE_P(MainForm, OKFollowsCompleteness, testing::Bool(), [](const auto& row) {
  return std::string(row.param ? "ListFirst" : "ListLast");
});

TEST_F(MainForm, ListChooserKeepsItsSettingsAndReopensWithItsLastPath) {
  const std::string existing = folder_.MakeFile("old.mux", "keep");
  Choose("btnSaveAs", std::nullopt);
  Choose("btnSaveAs", existing);
  Choose("btnSaveAs", std::nullopt);
  ASSERT_EQ(chooser_.runs.size(), 3u);
  for (const TFileChooserRequest& run : chooser_.runs) {
    EXPECT_EQ(run.Kind, TFileDialogKind::Save);
    EXPECT_EQ(run.Title, "Vessiro MUX list file");
    EXPECT_EQ(run.Filter, "Vessiro MUX list file (*.mux)|*.mux");
    EXPECT_EQ(run.DefaultExt, "mux");
    EXPECT_EQ(run.InitialDir, "");
    EXPECT_EQ(run.Options, kListOptions);  // no overwrite prompt
  }
  EXPECT_EQ(chooser_.runs[0].FileName, "*.mux");
  EXPECT_EQ(chooser_.runs[1].FileName, "*.mux");  // a cancel keeps it
  EXPECT_EQ(chooser_.runs[2].FileName, existing);
  EXPECT_EQ(PathShown("stMux"), existing);
  EXPECT_EQ(folder_.Read("old.mux"), "keep");
}

// Files dropped from a file manager. Points are design pixels of the window, scaled as its
// controls are.
struct DropPoint {
  const char* name;
  int x, y;
};

class FileDrop : public MainForm {
 protected:
  void Drop(int x, int y, const std::vector<std::string>& names) {
    DropFiles(*form_, form_->Scale(x), form_->Scale(y), names);
  }
  // The six stems as an editor names them, in the list's order.
  std::vector<std::string> MakeStems() const {
    std::vector<std::string> stems;
    for (const char* name :
         {"Mix_FL.wav", "Mix-Center.wav", "Mix.R.wav", "Mix.Ls.wav", "Mix.RS.wav", "Mix.LFE.wav"})
      stems.push_back(folder_.MakeFile(std::string("stems/") + name));
    return stems;
  }
  void ExpectNothingChosen() const { ExpectOnlyChosen("", ""); }
};

struct SpeakerDrop {
  const char* name;
  const char* code;
  const char* told;  // how a screen reader is told of the file
  int x, y;          // a point of the speaker's square or of its row's path field
};

class DropOnASpeaker : public FileDrop, public testing::WithParamInterface<SpeakerDrop> {};

TEST_P(DropOnASpeaker, TakesOneFileAsItsChooserWouldWhateverItsName) {
  const std::string code = GetParam().code;
  const std::string take = folder_.MakeFile("Mix.Rs.wav");
  Drop(GetParam().x, GetParam().y, {take});
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_TRUE(chooser_.runs.empty());
  ExpectOnlyChosen(code, take);
  EXPECT_EQ(Find("st" + code).Hint(), take);
  EXPECT_EQ(form_->AccessibleDescription(), GetParam().told + take);
  EXPECT_FALSE(OKEnabled());
  EXPECT_EQ(folder_.Read("Mix.Rs.wav"), "RIFF");
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, DropOnASpeaker,
    testing::Values(SpeakerDrop{"LFSquare", "LF", "Left front file: ", 24, 40},
                    SpeakerDrop{"CFSquare", "CF", "Center front file: ", 88, 40},
                    SpeakerDrop{"RFSquare", "RF", "Right front file: ", 152, 40},
                    SpeakerDrop{"LSSquare", "LS", "Left surround file: ", 24, 168},
                    SpeakerDrop{"RSSquare", "RS", "Right surround file: ", 152, 168},
                    SpeakerDrop{"LFESquare", "LFE", "Low frequency effects file: ", 88, 104},
                    SpeakerDrop{"LFSquareTopLeft", "LF", "Left front file: ", 8, 24},
                    SpeakerDrop{"RSSquareBottomRight", "RS", "Right surround file: ", 168, 184},
                    SpeakerDrop{"LFField", "LF", "Left front file: ", 400, 24},
                    SpeakerDrop{"RSField", "RS", "Right surround file: ", 264, 112},
                    SpeakerDrop{"LFEFieldRightEnd", "LFE", "Low frequency effects file: ", 584,
                                152}),
    [](const auto& row) { return std::string(row.param.name); });

class StemsDropped : public FileDrop, public testing::WithParamInterface<DropPoint> {};

TEST_P(StemsDropped, FillAllSixByTheirNamesAndOKWritesThemInOrder) {
  const std::vector<std::string> stems = MakeStems();
  Drop(GetParam().x, GetParam().y, {stems[4], stems[1], stems[5], stems[0], stems[3], stems[2]});
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_TRUE(form_->Visible());
  for (std::size_t i = 0; i < stems.size(); ++i) {
    EXPECT_EQ(PathShown(std::string("st") + kCodes[i]), stems[i]) << kCodes[i];
    EXPECT_TRUE(Filled(std::string("sh") + kCodes[i])) << kCodes[i];
  }
  // Told at once, all six, in the list's order.
  EXPECT_EQ(form_->AccessibleDescription(),
            "Left front file: " + stems[0] + ". Center front file: " + stems[1] +
                ". Right front file: " + stems[2] + ". Left surround file: " + stems[3] +
                ". Right surround file: " + stems[4] + ". Low frequency effects file: " + stems[5]);
  EXPECT_FALSE(OKEnabled());
  EXPECT_EQ(folder_.Read("out.mux"), "<missing>");

  Choose("btnSaveAs", folder_.Path("out.mux"));
  ASSERT_TRUE(OKEnabled());
  Find<TButton>("btnOK").Click();
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(folder_.Read("out.mux"),
            folder_.Path("stems/Mix_FL.wav") + "\r\n" + folder_.Path("stems/Mix-Center.wav") +
                "\r\n" + folder_.Path("stems/Mix.R.wav") + "\r\n" +
                folder_.Path("stems/Mix.Ls.wav") + "\r\n" + folder_.Path("stems/Mix.RS.wav") +
                "\r\n" + folder_.Path("stems/Mix.LFE.wav") + "\r\n");
}

// Several files are placed by name also where one file would go to a speaker.
INSTANTIATE_TEST_SUITE_P(MainForm, StemsDropped,
                         testing::Values(DropPoint{"OnTheWindow", 100, 215},
                                         DropPoint{"OnASpeaker", 24, 40},
                                         DropPoint{"OnTheListField", 400, 176}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileDrop, FewerStemsFillTheirChannelsAndKeepTheOthers) {
  Choose("sbtLFE", folder_.MakeFile("boom.wav"));
  const std::string center = folder_.MakeFile("Mix.C.wav");
  Drop(400, 215, {center});
  EXPECT_EQ(PathShown("stCF"), center);
  const std::string right = folder_.MakeFile("Take 3 Right.wav");
  const std::string left = folder_.MakeFile("Take 3 Left.wav");
  Drop(100, 215, {right, left});
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_EQ(PathShown("stLF"), left);
  EXPECT_EQ(PathShown("stRF"), right);
  EXPECT_EQ(form_->AccessibleDescription(),
            "Left front file: " + left + ". Right front file: " + right);
  EXPECT_EQ(PathShown("stLFE"), folder_.Path("boom.wav"));
  EXPECT_EQ(PathShown("stCF"), center);
  EXPECT_EQ(PathShown("stLS"), "");
  EXPECT_FALSE(Filled("shLS"));
}

TEST_F(FileDrop, ASetThatCannotBePlacedChangesNothingAndSaysWhy) {
  Choose("sbtLF", folder_.MakeFile("first.wav"));
  const std::vector<std::string> stems = MakeStems();
  const std::string secondLeft = folder_.MakeFile("stems/Mix.L.wav");
  const std::string untagged = folder_.MakeFile("stems/Mix.L2.wav");
  const std::string list = folder_.MakeFile("old.mux", "C:\\a.wav\r\n");
  box_.Expect();
  Drop(100, 215, {stems[1], stems[0], secondLeft, untagged, list});

  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].Title, "Vessiro MUX Wizard");
  EXPECT_EQ(box_.shown[0].Text,
            "These files could not be placed, so nothing was changed:\n"
            "\n"
            "Mix_FL.wav: Another dropped file is for LF too.\n"
            "Mix.L.wav: Another dropped file is for LF too.\n"
            "Mix.L2.wav: No channel tag at the end of the name.\n"
            "old.mux: Not a WAV file (.wav).");
  EXPECT_EQ(box_.shown[0].Type, TMsgDlgType::mtWarning);
  EXPECT_EQ(box_.shown[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
  EXPECT_EQ(PathShown("stLF"), folder_.Path("first.wav"));
  EXPECT_EQ(PathShown("stCF"), "");
  EXPECT_FALSE(Filled("shCF"));
  EXPECT_EQ(form_->AccessibleDescription(), "Left front file: " + folder_.Path("first.wav"));
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(folder_.Read("old.mux"), "C:\\a.wav\r\n");
}

TEST_F(FileDrop, AWholeFolderDroppedListsTenFilesAndCountsTheRest) {
  std::vector<std::string> takes;
  for (int i = 1; i <= 13; ++i)
    takes.push_back(folder_.MakeFile("take" + std::to_string(i) + ".wav"));
  box_.Expect();
  Drop(100, 215, takes);
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].Text,
            "These files could not be placed, so nothing was changed:\n"
            "\n"
            "take1.wav: No channel tag at the end of the name.\n"
            "take2.wav: No channel tag at the end of the name.\n"
            "take3.wav: No channel tag at the end of the name.\n"
            "take4.wav: No channel tag at the end of the name.\n"
            "take5.wav: No channel tag at the end of the name.\n"
            "take6.wav: No channel tag at the end of the name.\n"
            "take7.wav: No channel tag at the end of the name.\n"
            "take8.wav: No channel tag at the end of the name.\n"
            "take9.wav: No channel tag at the end of the name.\n"
            "take10.wav: No channel tag at the end of the name.\n"
            "… and 3 more.");
  ExpectNothingChosen();
}

struct RefusedDrop {
  const char* name;
  const char* file;  // made as a file, or as a folder when it ends in '/', or not at all
  const char* text;
};

class RefusedOnASpeaker : public FileDrop, public testing::WithParamInterface<RefusedDrop> {};

TEST_P(RefusedOnASpeaker, ShowsTheReasonAndChangesNothing) {
  const std::string file = GetParam().file;
  if (file.ends_with('/'))
    std::filesystem::create_directories(folder_.Path(file));
  else if (file != "gone.wav")
    folder_.MakeFile(file);
  std::string dropped = folder_.Path(file);
  if (file.ends_with('/'))
    dropped.pop_back();
  box_.Expect();
  Drop(152, 40, {dropped});
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].Title, "Vessiro MUX Wizard");
  EXPECT_EQ(box_.shown[0].Text, GetParam().text);
  EXPECT_EQ(box_.shown[0].Type, TMsgDlgType::mtWarning);
  ExpectNothingChosen();
  EXPECT_TRUE(form_->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, RefusedOnASpeaker,
    testing::Values(RefusedDrop{"Folder", "Mix.R.wav/",
                                "This file could not be placed, so nothing was changed:\n\n"
                                "Mix.R.wav: It is a folder."},
                    RefusedDrop{"MissingFile", "gone.wav",
                                "This file could not be placed, so nothing was changed:\n\n"
                                "gone.wav: The file cannot be found."},
                    RefusedDrop{"NotAWavFile", "take.aiff",
                                "This file could not be placed, so nothing was changed:\n\n"
                                "take.aiff: Not a WAV file (.wav)."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileDrop, IsIgnoredWhileAChooserOrABoxIsOpen) {
  const std::vector<std::string> stems = MakeStems();
  chooser_.WhileOpen = [&] { Drop(100, 215, stems); };
  chooser_.Answer(std::nullopt);
  Find<TSpeedButton>("sbtCF").Click();
  ASSERT_EQ(chooser_.runs.size(), 1u);
  EXPECT_TRUE(box_.shown.empty());
  ExpectNothingChosen();

  box_.Expect();
  box_.WhileOpen = [&] { Drop(24, 40, {stems[2]}); };
  Drop(100, 215, {folder_.MakeFile("notes.wav")});
  EXPECT_EQ(box_.shown.size(), 1u);
  ExpectNothingChosen();

  // Once they are closed, drops work again.
  Drop(24, 40, {stems[2]});
  EXPECT_EQ(PathShown("stLF"), stems[2]);
}

TEST_F(MainForm, OKWritesTheListAndCloses) {
  ChooseAll();
  Find<TButton>("btnOK").Click();
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_FALSE(form_->Visible());
  std::string expected;
  for (const char* code : kCodes)
    expected += folder_.Path(std::string(code) + ".wav") + "\r\n";
  EXPECT_EQ(folder_.Read("out.mux"), expected);
}

TEST_F(MainForm, OKFailureShowsTheErrorBoxKeepsEverythingAndCanBeRetried) {
  ChooseAll();
  std::filesystem::create_directory(folder_.Path("gone"));
  Choose("btnSaveAs", folder_.Path("gone/list.mux"));
  std::filesystem::current_path(folder_.Path(""));
  std::filesystem::remove_all(folder_.Path("gone"));

  box_.Expect();
  Find<TButton>("btnOK").Click();
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].Title, "Fehler");
  EXPECT_EQ(box_.shown[0].Text, "Error writing mux file: Ungültiger Dateiname");
  EXPECT_EQ(box_.shown[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(box_.shown[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});

  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(PathShown("stMux"), folder_.Path("gone/list.mux"));
  for (const char* code : kCodes) {
    EXPECT_EQ(PathShown(std::string("st") + code), folder_.Path(std::string(code) + ".wav"));
    EXPECT_TRUE(Filled(std::string("sh") + code)) << code;
  }
  EXPECT_TRUE(OKEnabled());

  std::filesystem::create_directory(folder_.Path("gone"));
  Find<TButton>("btnOK").Click();
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(folder_.Read("gone/list.mux").substr(0, folder_.Path("LF.wav").size() + 2),
            folder_.Path("LF.wav") + "\r\n");
}

}  // namespace
