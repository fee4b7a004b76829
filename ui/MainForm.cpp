#include "ui/MainForm.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mux_list.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/error_box.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/path_refusal.h"
#include "platform/vcl/text.h"

using vcl::TColor;
using vcl::TOpenOption;

namespace {

// What a speaker and an empty path field tell assistive technology in place of a path.
constexpr char kNoFileChosen[] = "no file chosen";

}  // namespace

struct TfmMain::TChannelControls {
  mux::TChannel Channel;
  std::string_view Spoken;           // how assistive technology and tooltips name the channel
  std::string_view Caption, Letter;  // the names of its row's caption and its diagram letter
  vcl::TShape* TfmMain::*Square;
  vcl::TSpeedButton* TfmMain::*Button;
  vcl::TStaticText* TfmMain::*PathField;
  void (TfmMain::*Click)(vcl::TObject*);
};

std::span<const TfmMain::TChannelControls> TfmMain::ChannelControls() {
  using mux::TChannel;
  static constexpr TChannelControls kChannels[] = {
      {TChannel::LF, "Left front", "lblLF", "Label6", &TfmMain::shLF, &TfmMain::sbtLF,
       &TfmMain::stLF, &TfmMain::sbtLFClick},
      {TChannel::CF, "Center front", "Label1", "Label7", &TfmMain::shCF, &TfmMain::sbtCF,
       &TfmMain::stCF, &TfmMain::sbtCFClick},
      {TChannel::RF, "Right front", "Label2", "Label8", &TfmMain::shRF, &TfmMain::sbtRF,
       &TfmMain::stRF, &TfmMain::sbtRFClick},
      {TChannel::LS, "Left surround", "Label3", "Label9", &TfmMain::shLS, &TfmMain::sbtLS,
       &TfmMain::stLS, &TfmMain::sbtLSClick},
      {TChannel::RS, "Right surround", "Label4", "Label10", &TfmMain::shRS, &TfmMain::sbtRS,
       &TfmMain::stRS, &TfmMain::sbtRSClick},
      {TChannel::LFE, "Low frequency effects", "Label5", "Label11", &TfmMain::shLFE,
       &TfmMain::sbtLFE, &TfmMain::stLFE, &TfmMain::sbtLFEClick},
  };
  return kChannels;
}

TfmMain::TfmMain() {
  SetName("fmMain");
  SetCaption("Vessiro MUX Wizard");
  SetClientSize(Scale(kClientWidth), Scale(kClientHeight));
  CreateControls();
  BindControls();
  CreateChoosers();
  DescribeControls();
  OnShortCut = std::bind_front(&TfmMain::FormShortCut, this);
  OnDropFiles = std::bind_front(&TfmMain::FormDropFiles, this);
  SetActiveControl(btnCancel);
}

template <class T>
T* TfmMain::Control(std::string_view name) const {
  return &dynamic_cast<T&>(*FindComponent(name));
}

void TfmMain::BindControls() {
  for (const TChannelControls& c : ChannelControls()) {
    const std::string code(mux::TextsOf(c.Channel).Code);
    this->*c.Square = Control<vcl::TShape>("sh" + code);
    this->*c.Button = Control<vcl::TSpeedButton>("sbt" + code);
    this->*c.PathField = Control<vcl::TStaticText>("st" + code);
    (this->*c.Button)->OnClick = std::bind_front(c.Click, this);
  }
  shBox = Control<vcl::TShape>("shBox");
  stMux = Control<vcl::TStaticText>("stMux");

  struct TButtonBinding {
    std::string_view Name;
    vcl::TButton* TfmMain::*Field;
    void (TfmMain::*Click)(vcl::TObject*);
  };
  static constexpr TButtonBinding kButtons[] = {
      {"btnSaveAs", &TfmMain::btnSaveAs, &TfmMain::btnSaveAsClick},
      {"btnCancel", &TfmMain::btnCancel, &TfmMain::btnCancelClick},
      {"btnOK", &TfmMain::btnOK, &TfmMain::btnOKClick},
  };
  for (const TButtonBinding& b : kButtons) {
    this->*b.Field = Control<vcl::TButton>(b.Name);
    (this->*b.Field)->OnClick = std::bind_front(b.Click, this);
  }
}

void TfmMain::CreateChoosers() {
  // Only the settings: the platform's dialogs are made when run, which keeps start-up short.
  dlgOpen = InsertComponent(std::make_unique<vcl::TOpenDialog>(*this));
  dlgOpen->SetName("dlgOpen");
  dlgOpen->Filter = "Microsoft PCM Wave file (*.wav)|*.wav";
  dlgOpen->DefaultExt = "wav";
  dlgOpen->InitialDir = ".";
  dlgOpen->Options = {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                      TOpenOption::ofFileMustExist, TOpenOption::ofEnableSizing};

  dlgSave = InsertComponent(std::make_unique<vcl::TSaveDialog>(*this));
  dlgSave->SetName("dlgSave");
  dlgSave->Title = "Vessiro MUX list file";
  dlgSave->Filter = "Vessiro MUX list file (*.mux)|*.mux";
  dlgSave->DefaultExt = "mux";
  dlgSave->FileName = "*.mux";
  dlgSave->Options = {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                      TOpenOption::ofEnableSizing};
}

void TfmMain::ChooseChannel(mux::TChannel channel) {
  dlgOpen->Title = mux::TextsOf(channel).ChooserTitle;
  dlgOpen->FileName = "*.wav";
  if (dlgOpen->Execute() && TakeChannelFile(channel, dlgOpen->FileName))
    Tell(ChosenText(channel), TWindow::ComesBack);
}

// A file taken for a channel, from its chooser or dropped on the window; the caller tells
// a screen reader, so that a set of files dropped at once is said once.
bool TfmMain::TakeChannelFile(mux::TChannel channel, const std::string& path) {
  if (!selection_.SetChannelPath(channel, path))
    return false;

  const TChannelControls& c = ChannelControls()[mux::IndexOf(channel)];
  (this->*c.PathField)->SetPathCaption(selection_.Paths[mux::IndexOf(channel)]);
  (this->*c.Square)->SetBrush({TColor::clWindowText, vcl::TBrushStyle::bsSolid});
  DescribeChannel(c);
  UpdateOKButton();
  return true;
}

// What a screen reader says after a choice: the field's name and its new path.
std::string TfmMain::ChosenText(mux::TChannel channel) const {
  const TChannelControls& c = ChannelControls()[mux::IndexOf(channel)];
  return std::string(c.Spoken) +
         " file: " + vcl::TextOfPath(selection_.Paths[mux::IndexOf(channel)]);
}

void TfmMain::sbtLFClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::LF);
}
void TfmMain::sbtCFClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::CF);
}
void TfmMain::sbtRFClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::RF);
}
void TfmMain::sbtLSClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::LS);
}
void TfmMain::sbtRSClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::RS);
}
void TfmMain::sbtLFEClick(vcl::TObject*) {
  ChooseChannel(mux::TChannel::LFE);
}

void TfmMain::btnSaveAsClick(vcl::TObject*) {
  if (!dlgSave->Execute())
    return;
  if (!selection_.SetListPath(dlgSave->FileName))
    return;
  stMux->SetPathCaption(selection_.ListPath);
  stMux->SetPathHint(selection_.ListPath);
  UpdateOKButton();
  Tell("List file: " + vcl::TextOfPath(selection_.ListPath), TWindow::ComesBack);
}

void TfmMain::btnOKClick(vcl::TObject*) {
  try {
    mux::WriteMuxList(selection_.ListPath, selection_.Paths);
  } catch (const rtl::Exception& failure) {
    vcl::ShowErrorBox(*this, "Fehler", "Error writing mux file: " + failure.Message());
    return;
  }
  Close();
}

void TfmMain::btnCancelClick(vcl::TObject*) {
  Close();
}

// Names for assistive technology. A screen reader reads the rows: each caption names its
// field, whose path (or "no file chosen") is its text; the field also says which speaker
// and key choose it, since the designed window gives the speakers no focus.
void TfmMain::DescribeControls() {
  for (const TChannelControls& c : ChannelControls()) {
    const std::string speaker = std::string(c.Spoken) + " speaker";
    const std::string shortcut = "Ctrl+" + std::to_string(mux::IndexOf(c.Channel) + 1);
    (this->*c.Button)->SetAccessibleName(speaker);
    (this->*c.Button)->SetAccessibleShortcut(shortcut);
    vcl::TStaticText* field = this->*c.PathField;
    field->SetAccessibleName(std::string(c.Spoken) + " file");
    field->SetAccessibleDescription(speaker + ", " + shortcut);
    field->SetAccessibleEmptyValue(kNoFileChosen);
    // Labels by the layout's names; a plain cast, as the Windows program is kept small.
    static_cast<vcl::TLabel*>(FindComponent(c.Caption))->SetFocusControl(field);
    static_cast<vcl::TLabel*>(FindComponent(c.Letter))->SetAccessibleHidden(true);
    DescribeChannel(c);
  }
  // Two words: Orca reads a text of three or more that labels nothing with the window.
  stMux->SetAccessibleName("List file");
  stMux->SetAccessibleDescription("Save as, Ctrl+S");
  stMux->SetAccessibleEmptyValue(kNoFileChosen);
  btnSaveAs->SetAccessibleShortcut("Ctrl+S");
  btnSaveAs->SetAccessibleDescription("Ctrl+S: choose where the list file is saved");
  // Read with the window when it opens; after a choice, what was chosen takes its place.
  SetAccessibleDescription(
      "Ctrl+1 to Ctrl+6 choose the files of the six speakers, Ctrl+S the list file; Tab "
      "moves between Save as, Cancel and OK, Enter presses the focused button, Esc cancels.");
}

// The speaker's state, with its name and key.
void TfmMain::DescribeChannel(const TChannelControls& c) {
  const std::string& path = selection_.Paths[mux::IndexOf(c.Channel)];
  vcl::TSpeedButton* button = this->*c.Button;
  const std::string description = button->AccessibleName() + ", " + button->AccessibleShortcut() +
                                  ": " + (path.empty() ? kNoFileChosen : vcl::TextOfPath(path));
  button->SetAccessibleDescription(description);
  button->SetHint(description);
  (this->*c.PathField)->SetPathHint(path);
}

// A choice, told by the window's description, which a screen reader reads first when the
// window becomes active again. A window that comes back from its chooser is read anew
// whatever happens; a drop may come while the window is active, and is also announced.
void TfmMain::Tell(const std::string& text, TWindow window) {
  SetAccessibleDescription(text);
  if (window == TWindow::MayStayActive)
    Announce(text);
}

// Ctrl+1 to Ctrl+6 choose the channels in their order, Ctrl+S the list file: a way through
// for the keyboard that leaves the designed focus rules as they are.
bool TfmMain::FormShortCut(vcl::TKey key, vcl::TShiftState shift) {
  if (shift != vcl::ssCtrl)
    return false;
  if (key >= '1' && std::size_t(key - '1') < mux::kChannelCount) {
    const TChannelControls& c = ChannelControls()[std::size_t(key - '1')];
    (this->*c.Click)(this->*c.Button);
    return true;
  }
  if (key == 'S') {
    btnSaveAsClick(btnSaveAs);
    return true;
  }
  return false;
}

// One file dropped on a speaker's square or path field is that channel's, whatever its
// name; anything else is placed by the channel tags in the names.
void TfmMain::FormDropFiles(const vcl::TFileDrop& drop) {
  std::vector<mux::TStem> stems;
  for (const vcl::TDroppedFile& file : drop.Files)
    stems.push_back({file.Name, vcl::DroppedFileRefusal(file, drop.Encoding)});
  const std::optional<mux::TChannel> speaker = SpeakerAt(drop.X, drop.Y);
  if (stems.size() == 1 && speaker)
    DropOnSpeaker(*speaker, drop.Files.front(), stems.front());
  else
    DropStems(drop, stems);
}

std::optional<mux::TChannel> TfmMain::SpeakerAt(int x, int y) const {
  auto contains = [x, y](const vcl::TControl* control) {
    return x >= control->Left() && x < control->Left() + control->Width() && y >= control->Top() &&
           y < control->Top() + control->Height();
  };
  for (const TChannelControls& c : ChannelControls()) {
    if (contains(this->*c.Button) || contains(this->*c.PathField))
      return c.Channel;
  }
  return std::nullopt;
}

void TfmMain::DropOnSpeaker(mux::TChannel channel, const vcl::TDroppedFile& file,
                            const mux::TStem& stem) {
  if (const std::optional<std::string> why = mux::RefusalOf(stem)) {
    const mux::TUnplacedStem unplaced{std::string(mux::FileNameOf(stem.Name)), *why};
    ShowUnplaced({&unplaced, 1});
    return;
  }
  if (TakeChannelFile(channel, *file.Path))
    Tell(ChosenText(channel), TWindow::MayStayActive);
}

// All or nothing: a set half taken would leave the user to find out which half.
void TfmMain::DropStems(const vcl::TFileDrop& drop, std::span<const mux::TStem> stems) {
  const mux::TStemMatch match = mux::MatchStems(stems);
  if (!match.Unplaced.empty()) {
    ShowUnplaced(match.Unplaced);
    return;
  }
  std::string taken;
  for (const mux::TChannel channel : mux::kAllChannels) {
    const std::optional<std::size_t> stem = match.StemOf[mux::IndexOf(channel)];
    if (stem && TakeChannelFile(channel, *drop.Files[*stem].Path))
      taken += (taken.empty() ? "" : ". ") + ChosenText(channel);
  }
  if (!taken.empty())
    Tell(taken, TWindow::MayStayActive);
}

// A whole folder dropped would list hundreds: the box must still fit on the screen.
constexpr std::size_t kMostUnplacedListed = 10;

void TfmMain::ShowUnplaced(std::span<const mux::TUnplacedStem> unplaced) {
  std::string text =
      unplaced.size() == 1 ? "This file could not be placed" : "These files could not be placed";
  text += ", so nothing was changed:\n";
  for (const mux::TUnplacedStem& stem :
       unplaced.first(std::min(unplaced.size(), kMostUnplacedListed)))
    text += "\n" + stem.Name + ": " + stem.Why;
  if (unplaced.size() > kMostUnplacedListed)
    text += "\n… and " + std::to_string(unplaced.size() - kMostUnplacedListed) + " more.";
  vcl::ShowMessageBox(*this,
                      {Caption(), text, vcl::TMsgDlgType::mtWarning, {vcl::TMsgDlgBtn::mbOK}});
}

void TfmMain::UpdateOKButton() {
  btnOK->SetEnabled(selection_.IsComplete());
}
