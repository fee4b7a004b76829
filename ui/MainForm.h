#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/channels.h"
#include "core/selection.h"
#include "core/stem_names.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/button.h"
#include "platform/vcl/form.h"
#include "platform/vcl/label.h"
#include "platform/vcl/open_dialog.h"
#include "platform/vcl/save_dialog.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/static_text.h"

// The kinds of control that the window is built from.
enum class TControlKind { Shape, Label, Bevel, SpeedButton, StaticText, Button };

// Settings of one control, combined with '|'.
enum TControlSettings : unsigned {
  csNone = 0,
  csRoom = 1u << 0,         // shape: 3-pixel outline in window-text colour, no fill
  csSpeaker = 1u << 1,      // shape: 1-pixel outline in window-text colour, button-face fill
  csAlignLeft = 1u << 2,    // label
  csAlignCenter = 1u << 3,  // label
  csAlignRight = 1u << 4,   // label
  csAutoSize = 1u << 5,     // label: fits its text; a right-aligned one keeps its right edge
  csDefault = 1u << 6,      // button: takes Enter
  csCancel = 1u << 7,       // button: takes Esc
  csDisabled = 1u << 8,     // button: greyed out at start
};

// One row of the window's description: place and size in design pixels.
struct TControlRow {
  std::string_view Name;
  TControlKind Kind;
  int Left, Top, Width, Height;
  std::string_view Text;
  unsigned Settings;
};

// The wizard's one window: a speaker diagram to choose a WAV file per channel, the seven
// path fields, "Save as:", OK and Cancel.
class TfmMain : public vcl::TForm {
 public:
  TfmMain();

  // The window's controls in creation order, as designed (before scaling).
  static std::span<const TControlRow> Layout();
  static constexpr int kClientWidth = 593;
  static constexpr int kClientHeight = 233;

  const mux::TMuxSelection& Selection() const { return selection_; }

  void sbtLFClick(vcl::TObject* Sender);
  void sbtCFClick(vcl::TObject* Sender);
  void sbtRFClick(vcl::TObject* Sender);
  void sbtLSClick(vcl::TObject* Sender);
  void sbtRSClick(vcl::TObject* Sender);
  void sbtLFEClick(vcl::TObject* Sender);
  void btnSaveAsClick(vcl::TObject* Sender);
  void btnOKClick(vcl::TObject* Sender);
  void btnCancelClick(vcl::TObject* Sender);

 private:
  struct TChannelControls;
  static std::span<const TChannelControls> ChannelControls();
  void CreateControls();
  void BindControls();
  void CreateChoosers();
  void ChooseChannel(mux::TChannel channel);
  bool TakeChannelFile(mux::TChannel channel, const std::string& path);
  std::string ChosenText(mux::TChannel channel) const;
  void DescribeControls();
  void DescribeChannel(const TChannelControls& c);
  enum class TWindow { ComesBack, MayStayActive };
  void Tell(const std::string& text, TWindow window);
  bool FormShortCut(vcl::TKey key, vcl::TShiftState shift);
  void FormDropFiles(const vcl::TFileDrop& drop);
  std::optional<mux::TChannel> SpeakerAt(int x, int y) const;
  void DropOnSpeaker(mux::TChannel channel, const vcl::TDroppedFile& file, const mux::TStem& stem);
  void DropStems(const vcl::TFileDrop& drop, std::span<const mux::TStem> stems);
  void ShowUnplaced(std::span<const mux::TUnplacedStem> unplaced);
  void UpdateOKButton();

  template <class T>
  T* Control(std::string_view name) const;

  vcl::TShape* shBox = nullptr;
  vcl::TShape* shLF = nullptr;
  vcl::TShape* shCF = nullptr;
  vcl::TShape* shRF = nullptr;
  vcl::TShape* shLS = nullptr;
  vcl::TShape* shRS = nullptr;
  vcl::TShape* shLFE = nullptr;
  vcl::TSpeedButton* sbtLF = nullptr;
  vcl::TSpeedButton* sbtCF = nullptr;
  vcl::TSpeedButton* sbtRF = nullptr;
  vcl::TSpeedButton* sbtLS = nullptr;
  vcl::TSpeedButton* sbtRS = nullptr;
  vcl::TSpeedButton* sbtLFE = nullptr;
  vcl::TStaticText* stLF = nullptr;
  vcl::TStaticText* stCF = nullptr;
  vcl::TStaticText* stRF = nullptr;
  vcl::TStaticText* stLS = nullptr;
  vcl::TStaticText* stRS = nullptr;
  vcl::TStaticText* stLFE = nullptr;
  vcl::TStaticText* stMux = nullptr;
  vcl::TButton* btnSaveAs = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TOpenDialog* dlgOpen = nullptr;
  vcl::TSaveDialog* dlgSave = nullptr;

  mux::TMuxSelection selection_;
};
