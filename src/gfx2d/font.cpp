#include "gfx2d/font.h"

#include <cstring>

#include "gfx2d/palette.h"
#include "gfx2d/picture.h"
#include "records/screen.h"

Font font;

namespace {

constexpr uint8_t kBorder = 255;

// The glyph cells of the font picture in reading order, as code page 437 bytes.
constexpr char kCharacterOrder[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\x8F\x8E\x99"
    ",.:;"
    "abcdefghijklmnopqrstuvwxyz"
    "\x86\x84\x94"
    "-1234567890!\"#%&/()?";
static_assert(sizeof(kCharacterOrder) - 1 == 82);

void clearFont() {
    for (int c = 0; c < 256; c++) {
        font.glyphPixels[c].reset();
        font.glyphWidth[c] = 0;
    }
    font.glyphHeight = 0;
}

// Width of the cell starting at (x, y): pixels before the next border pixel, looking only while
// x + l < width - 1. -1 when the glyph row has no further cell.
int cellWidth(const Picture& picture, int x, int y) {
    const uint8_t* line = picture.pixels.get() + size_t(y) * picture.width;
    for (int l = 0; x + l < picture.width - 1; l++)
        if (line[x + l] == kBorder) return l;
    return -1;
}

}  // namespace

void loadFont(const Screen& screen) {
    int half = screen.width == 320 ? 1 : 0;
    clearFont();
    font.glyphWidth[32] = 32 / (half + 1);

    Picture picture;
    readPicture("font.raw", picture);
    Palette palette;
    palette.load("font.bpl");
    if (!picture.pixels || picture.width < 2 || picture.height < 2 || palette.size() == 0) {
        // Nothing to cut glyphs from: an empty font, in which even the space takes no room.
        font.glyphWidth[32] = 0;
        return;
    }
    int level[256] = {};
    for (int i = 0; i < 256 && i < palette.size(); i++) {
        const RGB& c = *palette.entry(i);
        level[i] = ((c.r + c.g + c.b) / 3) >> 3;
    }
    auto at = [&](int x, int y) { return picture.pixels[size_t(y) * picture.width + x]; };

    int height = 0;
    while (1 + height < picture.height && at(1, 1 + height) != kBorder) height++;
    font.glyphHeight = height;

    // A glyph row needs the top line its cells are measured on and `height` rows below it.
    auto rowFits = [&](int top) { return top < picture.height && top + height <= picture.height; };
    int x = 1, y = 1;
    for (const char* p = kCharacterOrder; *p; p++) {
        // A picture with fewer cells than the order ends the font where its cells end.
        if (!rowFits(y)) break;
        int l = cellWidth(picture, x, y);
        if (l < 0) {
            x = 1;
            y += height + 1;
            if (!rowFits(y)) break;
            l = cellWidth(picture, x, y);
            if (l < 0) break;
        }
        auto code = uint8_t(*p);
        int w = half ? l / 2 : l;
        int h = half ? height / 2 : height;
        auto glyph = std::make_unique<uint8_t[]>(size_t(w) * h);
        for (int row = 0; row < h; row++)
            for (int col = 0; col < w; col++) {
                int v;
                if (half) {
                    v = (level[at(x + 2 * col, y + 2 * row)] + level[at(x + 2 * col + 1, y + 2 * row)] +
                         level[at(x + 2 * col, y + 2 * row + 1)] + level[at(x + 2 * col + 1, y + 2 * row + 1)]) >>
                        2;
                } else {
                    v = level[at(x + col, y + row)];
                }
                glyph[size_t(row) * w + col] = uint8_t(v);
            }
        font.glyphPixels[code] = std::move(glyph);
        font.glyphWidth[code] = w;
        x += l + 1;
    }
    if (half) font.glyphHeight /= 2;
}

std::unique_ptr<uint8_t[]> renderText(const char* text, int& width, int& height) {
    width = 0;
    for (const char* p = text; *p; p++) width += font.glyphWidth[uint8_t(*p)];
    height = font.glyphHeight;
    auto bitmap = std::make_unique<uint8_t[]>(size_t(width) * height);
    int pen = 0;
    for (const char* p = text; *p; p++) {
        auto code = uint8_t(*p);
        int w = font.glyphWidth[code];
        for (int row = 0; row < height; row++) {
            uint8_t* target = bitmap.get() + size_t(row) * width + pen;
            if (font.glyphPixels[code])
                std::memcpy(target, font.glyphPixels[code].get() + size_t(row) * w, size_t(w));
            else
                std::memset(target, 0, size_t(w));
        }
        pen += w;
    }
    return bitmap;
}
