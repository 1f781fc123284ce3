/*
 * Builds one RGB picture from a list of timed frames. contactSheet derives a common cell size from
 * the first shot, allocates the sheet, then for each shot has drawThumb shrink the frame into its
 * cell and drawLabel print the seconds below it. Both draw through putPixel, which does no bounds
 * check, so the layout arithmetic has to keep them inside the buffer.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstdio>

namespace review {
namespace {

constexpr int kThumbWidth = 320;
// 2 pixels above the text, 5 glyph rows of kDot pixels and 2 below: 2 + 15 + 2. A larger kDot
// needs a taller label.
constexpr int kLabelHeight = 19;
constexpr int kDot = 3;  // label pixels per glyph pixel, so times stay legible on a shrunk sheet
constexpr int kGap = 4;

// 3x5 glyphs for the time labels, one row of three bits per entry, top row first.
struct Glyph {
    char c;
    uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'s', {3, 4, 2, 1, 6}},
};

void putPixel(pc::Picture& p, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* q = &p.rgb[(size_t(y) * p.width + x) * 3];
    q[0] = r, q[1] = g, q[2] = b;
}

// Text at (x, y), each glyph pixel a kDot x kDot block.
void drawLabel(pc::Picture& sheet, int x, int y, const char* text) {
    // Three glyph columns and a blank one make 12 pixels per character; a character without a
    // glyph leaves a gap.
    for (; *text; ++text, x += 4 * kDot) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != *text) continue;
            // Bit 4 is the left column, so a row value of 6 lights columns 0 and 1.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row] & (4 >> col))
                        for (int k = 0; k < kDot * kDot; ++k)
                            putPixel(sheet, x + col * kDot + k % kDot, y + row * kDot + k / kDot, 255, 230, 120);
        }
    }
}

// Area average: each thumbnail pixel is the mean of the source pixels it covers.
void drawThumb(pc::Picture& sheet, int x0, int y0, const pc::Picture& frame, int thumbHeight) {
    for (int y = 0; y < thumbHeight; ++y) {
        // One pixel's end is the next one's start, so shrinking skips and repeats no source row;
        // max keeps at least one row when enlarging.
        const int sy0 = y * frame.height / thumbHeight, sy1 = std::max(sy0 + 1, (y + 1) * frame.height / thumbHeight);
        for (int x = 0; x < kThumbWidth; ++x) {
            // At 800 pixels wide, thumbnail column 0 covers source columns 0 to 1 and column 1
            // covers 2 to 4.
            const int sx0 = x * frame.width / kThumbWidth, sx1 = std::max(sx0 + 1, (x + 1) * frame.width / kThumbWidth);
            int sum[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += frame.rgb[(size_t(sy) * frame.width + sx) * 3 + c];
            const int n = (sy1 - sy0) * (sx1 - sx0);
            putPixel(sheet, x0 + x, y0 + y, uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n));
        }
    }
}

}  // namespace

pc::Picture contactSheet(const std::vector<Shot>& shots, int columns) {
    pc::Picture sheet;
    if (shots.empty()) return sheet;
    const pc::Picture& first = shots.front().picture;
    // Frames of another shape are stretched to the first one's proportions. The first width and
    // columns are divisors and must not be zero.
    const int thumbHeight = first.height * kThumbWidth / first.width;
    const int cellWidth = kThumbWidth + kGap, cellHeight = thumbHeight + kLabelHeight + kGap;
    // Rounds up: 7 shots in 6 columns take 2 rows.
    const int rows = (int(shots.size()) + columns - 1) / columns;
    // A cell includes the gap on its right and below; the extra kGap is the left and top margin.
    sheet.width = columns * cellWidth + kGap;
    sheet.height = rows * cellHeight + kGap;
    sheet.rgb.assign(size_t(sheet.width) * sheet.height * 3, 40);
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x = kGap + int(i) % columns * cellWidth, y = kGap + int(i) / columns * cellHeight;
        drawThumb(sheet, x, y, shots[i].picture, thumbHeight);
        char label[16];
        std::snprintf(label, sizeof label, "%.1fs", shots[i].seconds);
        drawLabel(sheet, x + 2, y + thumbHeight + 2, label);
    }
    return sheet;
}

}  // namespace review
