#include "ui/MainForm.h"

#include <memory>
#include <string>

using vcl::TColor;

// The window's description: its controls in creation order, as designed, and how a row
// becomes a control on the form.
namespace {

constexpr TControlRow kLayout[] = {
    {"shBox", TControlKind::Shape, 24, 40, 129, 129, "", csRoom},
    {"shLF", TControlKind::Shape, 8, 24, 33, 33, "", csSpeaker},
    {"shCF", TControlKind::Shape, 72, 24, 33, 33, "", csSpeaker},
    {"shRF", TControlKind::Shape, 136, 24, 33, 33, "", csSpeaker},
    {"shLS", TControlKind::Shape, 8, 152, 33, 33, "", csSpeaker},
    {"shRS", TControlKind::Shape, 136, 152, 33, 33, "", csSpeaker},
    {"shLFE", TControlKind::Shape, 72, 88, 33, 33, "", csSpeaker},
    {"lblLF", TControlKind::Label, 212, 16, 45, 13, "Left front:", csAlignRight | csAutoSize},
    {"Label1", TControlKind::Label, 199, 40, 58, 13, "Center front:", csAlignRight | csAutoSize},
    {"Label2", TControlKind::Label, 205, 64, 52, 13, "Right front:", csAlignRight | csAutoSize},
    {"Label3", TControlKind::Label, 192, 88, 65, 13, "Left surround:", csAlignRight | csAutoSize},
    {"Label4", TControlKind::Label, 185, 112, 72, 13, "Right surround:", csAlignRight | csAutoSize},
    {"Label5", TControlKind::Label, 235, 136, 22, 13, "LFE:", csAlignRight | csAutoSize},
    {"Bevel1", TControlKind::Bevel, 184, 160, 401, 9, "", csNone},
    {"sbtLF", TControlKind::SpeedButton, 8, 24, 33, 33, "", csNone},
    {"sbtCF", TControlKind::SpeedButton, 72, 24, 33, 33, "", csNone},
    {"sbtRF", TControlKind::SpeedButton, 136, 24, 33, 33, "", csNone},
    {"sbtLS", TControlKind::SpeedButton, 8, 152, 33, 33, "", csNone},
    {"sbtRS", TControlKind::SpeedButton, 136, 152, 33, 33, "", csNone},
    {"sbtLFE", TControlKind::SpeedButton, 72, 88, 33, 33, "", csNone},
    {"Label6", TControlKind::Label, 8, 8, 33, 13, "LF", csAlignLeft},
    {"Label7", TControlKind::Label, 72, 8, 33, 13, "CF", csAlignCenter},
    {"Label8", TControlKind::Label, 136, 8, 33, 13, "RF", csAlignRight},
    {"Label9", TControlKind::Label, 8, 188, 33, 13, "LS", csAlignLeft},
    {"Label10", TControlKind::Label, 136, 188, 33, 13, "RS", csAlignRight},
    {"Label11", TControlKind::Label, 72, 124, 33, 13, "LFE", csAlignCenter},
    {"stLF", TControlKind::StaticText, 264, 16, 321, 17, "", csNone},
    {"stCF", TControlKind::StaticText, 264, 40, 321, 17, "", csNone},
    {"stRF", TControlKind::StaticText, 264, 64, 321, 17, "", csNone},
    {"stLS", TControlKind::StaticText, 264, 88, 321, 17, "", csNone},
    {"stRS", TControlKind::StaticText, 264, 112, 321, 17, "", csNone},
    {"stLFE", TControlKind::StaticText, 264, 136, 321, 17, "", csNone},
    {"stMux", TControlKind::StaticText, 264, 168, 321, 17, "", csNone},
    {"btnSaveAs", TControlKind::Button, 184, 168, 73, 17, "Save as:", csNone},
    {"btnCancel", TControlKind::Button, 520, 200, 65, 25, "Cancel", csCancel},
    {"btnOK", TControlKind::Button, 448, 200, 65, 25, "OK", csDefault | csDisabled},
};

vcl::TAlignment AlignmentOf(unsigned settings) {
  if (settings & csAlignCenter)
    return vcl::TAlignment::taCenter;
  if (settings & csAlignRight)
    return vcl::TAlignment::taRightJustify;
  return vcl::TAlignment::taLeftJustify;
}

std::unique_ptr<vcl::TControl> MakeControl(vcl::TForm& form, const TControlRow& row) {
  const std::string text(row.Text);
  switch (row.Kind) {
    case TControlKind::Shape: {
      auto shape = std::make_unique<vcl::TShape>(form);
      if (row.Settings & csRoom) {
        shape->SetPen({TColor::clWindowText, 3});
        shape->SetBrush({TColor::clBtnFace, vcl::TBrushStyle::bsClear});
      } else {
        shape->SetPen({TColor::clWindowText, 1});
        shape->SetBrush({TColor::clBtnFace, vcl::TBrushStyle::bsSolid});
      }
      return shape;
    }
    case TControlKind::Label: {
      auto label = std::make_unique<vcl::TLabel>(form);
      label->SetAutoSize(row.Settings & csAutoSize);
      label->SetAlignment(AlignmentOf(row.Settings));
      label->SetCaption(text);
      return label;
    }
    case TControlKind::Bevel:
      return std::make_unique<vcl::TBevel>(form);
    case TControlKind::SpeedButton:
      return std::make_unique<vcl::TSpeedButton>(form);
    case TControlKind::StaticText: {
      auto field = std::make_unique<vcl::TStaticText>(form);
      field->SetCaption(text);
      return field;
    }
    case TControlKind::Button: {
      auto button = std::make_unique<vcl::TButton>(form);
      button->SetCaption(text);
      button->SetDefault(row.Settings & csDefault);
      button->SetCancel(row.Settings & csCancel);
      button->SetEnabled(!(row.Settings & csDisabled));
      return button;
    }
  }
  return nullptr;
}

}  // namespace

std::span<const TControlRow> TfmMain::Layout() {
  return kLayout;
}

void TfmMain::CreateControls() {
  for (const TControlRow& row : kLayout) {
    vcl::TControl* control = InsertComponent(MakeControl(*this, row));
    control->SetName(std::string(row.Name));
    // The edges are scaled, not the sizes: edges that line up in the design (the captions'
    // right edges, the fields' right edges) still line up at any text height.
    const int left = Scale(row.Left);
    const int top = Scale(row.Top);
    control->SetBounds(left, top, Scale(row.Left + row.Width) - left,
                       Scale(row.Top + row.Height) - top);
  }
}
