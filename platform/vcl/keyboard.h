#pragma once

namespace vcl {

// A key by its virtual-key code: digits and letters are their ASCII capitals ('1', 'S').
using TKey = unsigned short;

inline constexpr TKey vkTab = 0x09;
inline constexpr TKey vkReturn = 0x0D;
inline constexpr TKey vkEscape = 0x1B;

// The modifier keys held with a key, combined with '|'.
enum TShiftFlag : unsigned { ssNone = 0, ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2 };
using TShiftState = unsigned;

}  // namespace vcl
