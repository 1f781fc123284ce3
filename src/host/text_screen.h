#pragma once
// The 80x25 text screen as a terminal or a web page shows it: code page 437 turned into UTF-8,
// attributes into ANSI colours or into classes of the page's style sheet.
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

// The whole screen as HTML for a <pre>: 25 lines of 80 characters, each run of one attribute a
// <span class="fF bB"> with the CGA foreground F (0..15) and background B (0..7), plus class k
// when the blink bit is set.
std::string textScreenHtml(const uint8_t* cells);

}  // namespace pc
