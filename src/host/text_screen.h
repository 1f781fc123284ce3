#pragma once
// The 80x25 text screen as a terminal shows it: code page 437 turned into UTF-8, attributes
// into ANSI colours.
#include <cstdint>
#include <string>

namespace pc {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// `cells` holds 80 x 25 character/attribute pairs (the text screen at B8000h). Rows above the
// cursor row come out whole, each ending in a newline, the cursor row up to the cursor column,
// so that the shell prompt lands where the cursor is. Trailing blanks on black are trimmed.
// Attribute bit 7 (blink, as DOS sets it up) becomes ANSI blink.
std::string textScreenAnsi(const uint8_t* cells, int cursorRow, int cursorColumn);

}  // namespace pc
