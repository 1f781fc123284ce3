// The font loader on small synthetic font pictures: a grey palette (entry i has level i for
// i < 32) and index 255 as the cell border.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gfx2d/font.h"
#include "gfx2d_fixture.h"

namespace {

using gfx2dtest::Bytes;
using gfx2dtest::TestScreen;

constexpr uint8_t B = 255;

struct Cell {
    int width;
    uint8_t base;  // pixel (col, row) = base + col + 2 * row, kept below 32
};

// Lays out `rows` of cells, each glyph row `height` high, in a picture `width` wide, the way the
// font picture is drawn: border row 0 and column 0, a border row under every glyph row, a
// border column after every cell, and index 0 in a row's unused tail.
Bytes fontPicture(int width, int height, const std::vector<std::vector<Cell>>& rows) {
    int pictureHeight = 1 + int(rows.size()) * (height + 1);
    Bytes pixels(size_t(width) * pictureHeight, 0);
    auto at = [&](int x, int y) -> uint8_t& { return pixels[size_t(y) * width + x]; };
    for (int x = 0; x < width; x++) at(x, 0) = B;
    for (size_t r = 0; r < rows.size(); r++) {
        int top = 1 + int(r) * (height + 1);
        for (int x = 0; x < width; x++) at(x, top + height) = B;
        for (int y = top; y < top + height; y++) at(0, y) = at(width - 1, y) = B;
        int x = 1;
        for (const Cell& cell : rows[r]) {
            for (int y = 0; y < height; y++) {
                for (int col = 0; col < cell.width; col++) at(x + col, top + y) = uint8_t(cell.base + col + 2 * y);
                at(x + cell.width, top + y) = B;
            }
            x += cell.width + 1;
        }
    }
    return gfx2dtest::rawBytes(width, pictureHeight, pixels);
}

void writeGreyPalette() {
    std::vector<RGB> colours;
    for (int i = 0; i < 256; i++) colours.push_back(i < 32 ? RGB{uint8_t(8 * i), uint8_t(8 * i + 1), uint8_t(8 * i + 2)}
                                                          : RGB{200, 40, 120});
    gfx2dtest::writeFile("font.bpl", gfx2dtest::bplBytes(256, colours));
}

class FontLoad : public gfx2dtest::InScratchDir {
protected:
    ~FontLoad() override {
        // Leave an empty font behind for the next test.
        TestScreen t(640, 480);
        loadFont(t.screen);
    }
    void load(int screenWidth) {
        TestScreen t(screenWidth, 480);
        loadFont(t.screen);
    }
};

// Two glyph rows: A (4 wide), B (3), C (6) fill the first; D (5) starts the second.
const std::vector<std::vector<Cell>> kTwoRows = {{{4, 0}, {3, 10}, {6, 20}}, {{5, 4}}};

TEST_F(FontLoad, FullSizeCutsCellsInReadingOrder) {
    gfx2dtest::writeFile("font.raw", fontPicture(20, 4, kTwoRows));
    writeGreyPalette();
    load(640);
    EXPECT_EQ(font.glyphHeight, 4);
    EXPECT_EQ(font.glyphWidth[' '], 32);
    EXPECT_EQ(font.glyphPixels[' '], nullptr);
    const struct {
        char code;
        Cell cell;
    } glyphs[] = {{'A', kTwoRows[0][0]}, {'B', kTwoRows[0][1]}, {'C', kTwoRows[0][2]}, {'D', kTwoRows[1][0]}};
    for (const auto& g : glyphs) {
        ASSERT_EQ(font.glyphWidth[uint8_t(g.code)], g.cell.width) << g.code;
        const uint8_t* p = font.glyphPixels[uint8_t(g.code)].get();
        ASSERT_NE(p, nullptr) << g.code;
        for (int row = 0; row < 4; row++)
            for (int col = 0; col < g.cell.width; col++)
                EXPECT_EQ(p[row * g.cell.width + col], g.cell.base + col + 2 * row) << g.code << col << row;
    }
    // The picture ends after D: the rest of the order has no glyph.
    EXPECT_EQ(font.glyphWidth['E'], 0);
    EXPECT_EQ(font.glyphPixels['E'], nullptr);
    EXPECT_EQ(font.glyphWidth['a'], 0);
}

TEST_F(FontLoad, HalvedAveragesTwoByTwoLevels) {
    gfx2dtest::writeFile("font.raw", fontPicture(20, 4, kTwoRows));
    writeGreyPalette();
    load(320);
    EXPECT_EQ(font.glyphHeight, 2);
    EXPECT_EQ(font.glyphWidth[' '], 16);
    const struct {
        char code;
        Cell cell;
    } glyphs[] = {{'A', kTwoRows[0][0]}, {'B', kTwoRows[0][1]}, {'C', kTwoRows[0][2]}, {'D', kTwoRows[1][0]}};
    for (const auto& g : glyphs) {
        int w = g.cell.width / 2;
        ASSERT_EQ(font.glyphWidth[uint8_t(g.code)], w) << g.code;
        const uint8_t* p = font.glyphPixels[uint8_t(g.code)].get();
        for (int row = 0; row < 2; row++)
            for (int col = 0; col < w; col++) {
                // The four levels are base + 2col + 4row + {0, 1, 2, 3}: their sum >> 2.
                int sum = 4 * (g.cell.base + 2 * col + 4 * row) + 6;
                EXPECT_EQ(p[row * w + col], sum >> 2) << g.code << col << row;
            }
    }
}

// Levels come from the palette: ((r + g + b) / 3) >> 3, whatever the index.
TEST_F(FontLoad, LevelsComeFromThePaletteBrightness) {
    gfx2dtest::writeFile("font.raw", fontPicture(8, 1, {{{2, 0}}}));
    std::vector<RGB> colours(256, RGB{0, 0, 0});
    colours[0] = {255, 255, 255};  // level 31
    colours[1] = {30, 60, 0};      // (90 / 3) >> 3 = 3
    gfx2dtest::writeFile("font.bpl", gfx2dtest::bplBytes(256, colours));
    load(640);
    ASSERT_EQ(font.glyphWidth['A'], 2);
    EXPECT_EQ(font.glyphPixels['A'][0], 31);
    EXPECT_EQ(font.glyphPixels['A'][1], 3);
}

TEST_F(FontLoad, EveryCharacterOfTheOrderInCodePage437) {
    // 82 one-pixel cells of width 1..3 on rows of 20 columns; each cell's level names its index.
    const char order[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8F\x8E\x99,.:;abcdefghijklmnopqrstuvwxyz\x86\x84\x94-1234567890!\"#%&/()?";
    std::vector<std::vector<Cell>> rows(1);
    int x = 1;
    for (int i = 0; i < 82; i++) {
        int width = 1 + i % 3;
        if (x + width + 1 > 19) {
            rows.emplace_back();
            x = 1;
        }
        rows.back().push_back({width, uint8_t(i % 29)});
        x += width + 1;
    }
    gfx2dtest::writeFile("font.raw", fontPicture(20, 1, rows));
    writeGreyPalette();
    load(640);
    int glyphs = 0;
    for (int c = 0; c < 256; c++) glyphs += font.glyphPixels[c] != nullptr;
    EXPECT_EQ(glyphs, 82);
    for (int i = 0; i < 82; i++) {
        auto code = uint8_t(order[i]);
        ASSERT_EQ(font.glyphWidth[code], 1 + i % 3) << i;
        EXPECT_EQ(font.glyphPixels[code][0], i % 29) << i;
    }
}

TEST_F(FontLoad, MissingFilesGiveAnEmptyFont) {
    for (bool withPicture : {false, true}) {
        if (withPicture) gfx2dtest::writeFile("font.raw", fontPicture(20, 4, kTwoRows));
        load(640);
        for (int c = 0; c < 256; c++) ASSERT_EQ(font.glyphWidth[c], 0) << c;
        int width = -1, height = -1;
        renderText("AB C", width, height);
        EXPECT_EQ(width, 0);
    }
}

// Index 255 at (1, 1): glyphs of no height, and the next glyph row starts on the picture's last
// row plus one. Loading stops there instead of measuring a row past the picture (which the
// sanitizer build reports as a heap overflow).
TEST_F(FontLoad, GlyphRowsOfNoHeightStopAtThePictureEnd) {
    gfx2dtest::writeFile("font.raw", gfx2dtest::rawBytes(4, 2, {B, B, B, B, B, B, 0, B}));
    writeGreyPalette();
    load(640);
    EXPECT_EQ(font.glyphHeight, 0);
    EXPECT_EQ(font.glyphWidth['A'], 0);
    EXPECT_EQ(font.glyphWidth['B'], 0);
    EXPECT_EQ(font.glyphWidth[32], 32);
}

TEST_F(FontLoad, RenderTextPlacesGlyphsSideBySide) {
    gfx2dtest::writeFile("font.raw", fontPicture(20, 4, kTwoRows));
    writeGreyPalette();
    load(640);
    int width = -1, height = -1;
    // Codes outside the order ('~', 0xE1) take no room; the space is 32 columns of 0.
    std::unique_ptr<uint8_t[]> bitmap = renderText("A~ \xE1" "B", width, height);
    ASSERT_EQ(width, 4 + 32 + 3);
    ASSERT_EQ(height, 4);
    for (int row = 0; row < 4; row++) {
        const uint8_t* line = bitmap.get() + row * width;
        for (int col = 0; col < 4; col++) EXPECT_EQ(line[col], col + 2 * row);
        for (int col = 4; col < 36; col++) EXPECT_EQ(line[col], 0);
        for (int col = 0; col < 3; col++) EXPECT_EQ(line[36 + col], 10 + col + 2 * row);
    }

    renderText("", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 4);
}

}  // namespace
