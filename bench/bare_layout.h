/*
 * Describes one fixed window as a compile-time table, one row for each control, together with the
 * client size that encloses them. The Win32 and the Qt window both walk the table from the first
 * row to the last and turn each row into one native control, so a changed row moves both alike.
 * Row order is therefore creation order, which also decides the Tab order among the buttons that
 * take the focus.
 */
#pragma once
// The wizard's 36 controls as the bare benchmark windows build them: kinds, places in
// design pixels, texts and alignment, in the wizard's creation order. Written out here,
// not taken from the wizard, so that the floor stays free of the platform layer.

namespace bench {

enum class Align { Left, Centre, Right };

enum class Kind { Room, Square, Label, Rule, FlatButton, PathField, PushButton };

// Positions are relative to the parent's client area, and align is read for Label rows alone.
struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;
  Align align;
};

// Each Square shares its rectangle with a FlatButton further down, so the two must be moved
// together. Four of the pairs are centred on the corners of the Room: 8 + 16 = 24 is its left edge
// and 24 + 16 = 40 its top.
constexpr Control kControls[] = {
    {Kind::Room, 24, 40, 129, 129, "", Align::Left},
    {Kind::Square, 8, 24, 33, 33, "", Align::Left},
    {Kind::Square, 72, 24, 33, 33, "", Align::Left},
    {Kind::Square, 136, 24, 33, 33, "", Align::Left},
    {Kind::Square, 8, 152, 33, 33, "", Align::Left},
    {Kind::Square, 136, 152, 33, 33, "", Align::Left},
    {Kind::Square, 72, 88, 33, 33, "", Align::Left},
    {Kind::Label, 212, 16, 45, 13, "Left front:", Align::Right},
    {Kind::Label, 199, 40, 58, 13, "Center front:", Align::Right},
    {Kind::Label, 205, 64, 52, 13, "Right front:", Align::Right},
    {Kind::Label, 192, 88, 65, 13, "Left surround:", Align::Right},
    {Kind::Label, 185, 112, 72, 13, "Right surround:", Align::Right},
    {Kind::Label, 235, 136, 22, 13, "LFE:", Align::Right},
    {Kind::Rule, 184, 160, 401, 9, "", Align::Left},
    {Kind::FlatButton, 8, 24, 33, 33, "", Align::Left},
    {Kind::FlatButton, 72, 24, 33, 33, "", Align::Left},
    {Kind::FlatButton, 136, 24, 33, 33, "", Align::Left},
    {Kind::FlatButton, 8, 152, 33, 33, "", Align::Left},
    {Kind::FlatButton, 136, 152, 33, 33, "", Align::Left},
    {Kind::FlatButton, 72, 88, 33, 33, "", Align::Left},
    {Kind::Label, 8, 8, 33, 13, "LF", Align::Left},
    {Kind::Label, 72, 8, 33, 13, "CF", Align::Centre},
    {Kind::Label, 136, 8, 33, 13, "RF", Align::Right},
    {Kind::Label, 8, 188, 33, 13, "LS", Align::Left},
    {Kind::Label, 136, 188, 33, 13, "RS", Align::Right},
    {Kind::Label, 72, 124, 33, 13, "LFE", Align::Centre},
    {Kind::PathField, 264, 16, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 40, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 64, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 88, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 112, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 136, 321, 17, "", Align::Left},
    {Kind::PathField, 264, 168, 321, 17, "", Align::Left},
    {Kind::PushButton, 184, 168, 73, 17, "Save as:", Align::Left},
    {Kind::PushButton, 520, 200, 65, 25, "Cancel", Align::Left},
    {Kind::PushButton, 448, 200, 65, 25, "OK", Align::Left},
};

// The outermost edges plus a margin of 8: the path fields end at 264 + 321 = 585, the lower
// buttons at 200 + 25 = 225.
constexpr int kClientWidth = 593;
constexpr int kClientHeight = 233;

}  // namespace bench
