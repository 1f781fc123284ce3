#include "gfx2d/text_overlay.h"

#include <algorithm>

#include "gfx2d/palette.h"
#include "records/screen.h"

uint8_t whitenTable[32][256];

namespace {

bool keepsEveryColour(const uint8_t* row) {
    for (int c = 0; c < 256; c++)
        if (row[c] != c) return false;
    return true;
}

}  // namespace

void buildWhitenTable(const Palette& palette) {
    for (int c = 0; c < 256; c++) {
        // Colours past the palette's end brighten black, so the table is defined for every byte.
        RGB base = c < palette.size() ? *palette.entry(c) : RGB{0, 0, 0};
        for (int j = 0; j < 32; j++) {
            RGB bright{uint8_t(((31 - j) * base.r + j * 255) / 31), uint8_t(((31 - j) * base.g + j * 255) / 31),
                       uint8_t(((31 - j) * base.b + j * 255) / 31)};
            whitenTable[j][c] = uint8_t(palette.nearest(bright));
        }
    }
}

void drawTextBitmap(int x, int y, int width, int height, int strength, const uint8_t* bitmap, Screen& screen) {
    // Levels are 0..31, so above 32 the table would be read past its last row.
    if (strength > 32) strength = 32;
    int firstRow = y < 0 ? -y : 0;
    int lastRow = height < screen.height - y ? height : screen.height - y;
    int firstColumn = x < 0 ? -x : 0;
    int lastColumn = width < screen.width - x ? width : screen.width - x;
    // Levels at or below the threshold look up row 0. Where that row keeps every colour (a
    // palette without repeated entries) those pixels are passed over; elsewhere every pixel is
    // looked up, without a branch.
    const int threshold = 32 - strength;
    const bool rowZeroKeeps = keepsEveryColour(whitenTable[0]);
    for (int row = firstRow; row < lastRow; row++) {
        const uint8_t* source = bitmap + size_t(row) * width;
        uint8_t* target = screen.buffer + size_t(y + row) * screen.width + x;
        if (rowZeroKeeps) {
            for (int col = firstColumn; col < lastColumn; col++) {
                const int v = source[col] - threshold;
                if (v > 0) target[col] = whitenTable[v][target[col]];
            }
        } else {
            for (int col = firstColumn; col < lastColumn; col++)
                target[col] = whitenTable[std::max(source[col] - threshold, 0)][target[col]];
        }
    }
}
