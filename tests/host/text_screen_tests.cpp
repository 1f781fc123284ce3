// The closing text screen as the terminal gets it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/text_screen.h"

namespace {

// A text page as video memory holds it: two bytes a cell, character then attribute. It starts as
// spaces in 0x07, light grey on black, since zeroed cells would be black on black.
struct Screen {
    std::vector<uint8_t> cells = std::vector<uint8_t>(pc::kTextColumns * pc::kTextRows * 2);
    Screen() {
        for (size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
    }
    // Does no range check: the text has to fit. Row 2, column 3 of 80 columns starts at byte (2 *
    // 80 + 3) * 2 = 326.
    void put(int row, int column, const char* text, uint8_t attribute) {
        for (size_t i = 0; text[i]; ++i) {
            uint8_t* cell = &cells[(size_t(row) * pc::kTextColumns + column + i) * 2];
            cell[0] = uint8_t(text[i]);
            cell[1] = attribute;
        }
    }
};

TEST(TextScreen, PrintsRowsAboveTheCursorTrimmed) {
    Screen screen;
    screen.put(0, 0, "Hi", 0x07);
    screen.put(2, 3, "x", 0x1E);  // yellow on blue
    // PC and ANSI number colours differently: in 0x1E the background 1 is blue, ANSI 44, and the
    // foreground 14 is yellow, ANSI 93. Trailing blanks go, the three before the x stay.
    EXPECT_EQ(pc::textScreenAnsi(screen.cells.data(), 3, 0),
              "\x1b[0;37;40mHi\x1b[0m\n"
              "\n"
              "\x1b[0;37;40m   \x1b[0;93;44mx\x1b[0m\n");
}

TEST(TextScreen, CursorRowUpToTheCursorColumn) {
    Screen screen;
    screen.put(0, 0, "C:\\>", 0x07);
    // The cursor's row ends without a newline, so the terminal's cursor stops where the screen's
    // did.
    EXPECT_EQ(pc::textScreenAnsi(screen.cells.data(), 0, 4), "\x1b[0;37;40mC:\\>\x1b[0m");
    EXPECT_EQ(pc::textScreenAnsi(screen.cells.data(), 0, 0), "");
}

TEST(TextScreen, CodePage437AndColours) {
    Screen screen;
    const uint8_t glyphs[] = {0xC9, 0xCD, 0xBB, 0xB0, 0xDB, 0x82, 0xE1, 0x01, 0x00};
    for (size_t i = 0; i < sizeof glyphs; ++i) {
        screen.cells[i * 2] = glyphs[i];
        screen.cells[i * 2 + 1] = 0x4F;  // bright white on red
    }
    // The character is still the constructor's space, yet trimming must spare it because its
    // background shows. Bit 7 becomes the 5 (blink).
    screen.cells[sizeof glyphs * 2 + 1] = 0x90;  // a blank on blue, blinking: kept
    std::string out = pc::textScreenAnsi(screen.cells.data(), 1, 0);
    EXPECT_EQ(out, "\x1b[0;97;41m╔═╗░█éß☺ \x1b[0;5;30;44m \x1b[0m\n");
}

TEST(TextScreen, CursorOutsideTheScreenIsClamped) {
    Screen screen;
    std::string out = pc::textScreenAnsi(screen.cells.data(), 40, 200);
    // Each row above the last ends in a newline; the row the cursor is held to has none.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 24);
}

// The page's copy: every line whole, runs of one attribute in one span, markup escaped.
TEST(TextScreenHtml, LinesRunsAndEscapes) {
    Screen screen;
    screen.put(0, 0, "<a&b>", 0x1E);
    screen.put(0, 5, "\xC9\xCD", 0x8C);  // blinking bright red on black
    std::string html = pc::textScreenHtml(screen.cells.data());
    std::string first = html.substr(0, html.find('\n'));
    // Unlike the terminal form nothing is trimmed: 5 + 2 + 73 cells make the full 80.
    EXPECT_EQ(first, "<span class=\"f14 b1\">&lt;a&amp;b&gt;</span><span class=\"f12 b0 k\">╔═</span>"
                     "<span class=\"f7 b0\">" + std::string(73, ' ') + "</span>");
    EXPECT_EQ(std::count(html.begin(), html.end(), '\n'), pc::kTextRows);
    EXPECT_EQ(html.substr(html.size() - 8), "</span>\n");
}

}  // namespace
