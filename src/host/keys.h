#pragma once
// Key names for VANTORIN_KEYS and the keys the window passes on, as DOS key codes
// (see pc::kExtendedKey in platform/machine.h).
#include <string_view>

namespace pc {

// esc, space, enter, tab, backspace, a..z, 0..9 (their character codes); up, down, left,
// right, home, end, pgup, pgdn, ins, del, f1..f10 (extended: 0, then the scan code).
// Returns -1 for an unknown name.
int keyByName(std::string_view name);

}  // namespace pc
