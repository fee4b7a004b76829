#pragma once

namespace vcl {

// Colours by name; system colours follow the desktop's palette.
enum class TColor { clBlack, clWhite, clBtnFace, clWindowText };

enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = TColor::clBlack;
  int Width = 1;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = TColor::clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  bool operator==(const TBrush&) const = default;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace vcl
