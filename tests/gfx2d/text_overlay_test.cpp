#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "gfx2d/text_overlay.h"
#include "gfx2d_fixture.h"

namespace {

using gfx2dtest::Bytes;
using gfx2dtest::TestScreen;

TEST(WhitenTable, RowsMoveEachColourTowardsWhite) {
    Palette p(256);
    for (int i = 0; i < 256; i++) *p.entry(i) = {0, 0, 0};
    *p.entry(1) = {255, 255, 255};
    *p.entry(2) = {255, 0, 0};
    *p.entry(3) = {255, 128, 128};
    buildWhitenTable(p);
    struct Case {
        int level, colour, expected;
    };
    const Case cases[] = {
        {0, 2, 2},    // row 0 is the colour itself
        {0, 7, 0},    // ... or the first entry equal to it
        {31, 2, 1},   // row 31 is white
        {31, 0, 1},
        {16, 2, 3},   // red half way: (255, 131, 131), nearest the pink
        {5, 2, 2},    // (255, 41, 41) is still nearer red
        {16, 0, 3},   // black half way (131, 131, 131): pink at 15394 beats black at 51483
        {10, 1, 1},   // white stays white
    };
    for (const Case& c : cases) EXPECT_EQ(whitenTable[c.level][c.colour], c.expected) << c.level << "," << c.colour;
}

// With whitenTable[j][c] = j a drawn pixel shows the row it was looked up in.
class Overlay : public ::testing::Test {
protected:
    Overlay() {
        for (int j = 0; j < 32; j++) std::memset(whitenTable[j], j, 256);
    }
};

TEST_F(Overlay, StrengthPicksTheRow) {
    struct Case {
        int level, strength, row;
    };
    const Case cases[] = {{31, 31, 30}, {31, 32, 31}, {31, 0, 0}, {0, 32, 0}, {20, 20, 8}, {10, 20, 0}, {31, 40, 31}};
    for (const Case& c : cases) {
        TestScreen t(4, 4, 200);
        uint8_t bitmap[1] = {uint8_t(c.level)};
        drawTextBitmap(1, 1, 1, 1, c.strength, bitmap, t.screen);
        EXPECT_EQ(t.at(1, 1), c.row) << "level " << c.level << " strength " << c.strength;
    }
}

TEST_F(Overlay, StrengthZeroChangesNothing) {
    // The real table: row 0 maps every colour of a palette with distinct entries to itself.
    Palette p(256);
    for (int i = 0; i < 256; i++) *p.entry(i) = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    buildWhitenTable(p);
    TestScreen t(16, 16);
    for (int i = 0; i < 256; i++) t.pixels[i] = uint8_t(i);
    Bytes before = t.pixels;
    Bytes bitmap(256, 31);
    drawTextBitmap(0, 0, 16, 16, 0, bitmap.data(), t.screen);
    EXPECT_EQ(t.pixels, before);
}

// Every pixel is looked up by the plain rule, row max(0, level + strength - 32), whether row 0
// keeps every colour (levels that land there can be passed over) or not (a palette with
// repeated entries maps some colours elsewhere, also in row 0).
TEST(TextOverlay, LooksEveryPixelUpByItsLevelWhetherRowZeroKeepsColoursOrNot) {
    std::mt19937 random(11);
    for (bool keeps : {true, false}) {
        for (int j = 0; j < 32; j++)
            for (int c = 0; c < 256; c++) whitenTable[j][c] = uint8_t(random());
        for (int c = 0; c < 256; c++) whitenTable[0][c] = uint8_t(keeps ? c : c / 2);
        for (int strength : {0, 1, 17, 31, 32, 40}) {
            const int width = 23, height = 9;
            Bytes bitmap(size_t(width) * height);
            for (uint8_t& b : bitmap) b = random() % 3 ? 0 : uint8_t(random() % 32);
            TestScreen t(20, 12);
            for (uint8_t& p : t.pixels) p = uint8_t(random());
            Bytes expected = t.pixels;
            drawTextBitmap(-2, 3, width, height, strength, bitmap.data(), t.screen);
            const int s = std::min(strength, 32);
            for (int row = 0; row < height; row++)
                for (int col = 0; col < width; col++) {
                    const int sx = col - 2, sy = row + 3;
                    if (sx < 0 || sx >= 20 || sy < 0 || sy >= 12) continue;
                    uint8_t& p = expected[size_t(sy) * 20 + sx];
                    p = whitenTable[std::max(0, bitmap[size_t(row) * width + col] + s - 32)][p];
                }
            EXPECT_EQ(t.pixels, expected) << keeps << " " << strength;
        }
    }
}

// A 5 x 3 bitmap whose values 1..15 name their position; at strength 32 a drawn screen pixel
// takes exactly the bitmap value, so the screen shows which part landed where.
TEST_F(Overlay, ClipsAtEveryEdgeWithoutWrapping) {
    Bytes bitmap(15);
    for (int i = 0; i < 15; i++) bitmap[i] = uint8_t(1 + i);
    const int width = 10, height = 8;
    struct Case {
        const char* where;
        int x, y;
    };
    const Case cases[] = {
        {"inside", 2, 2},          {"left", -2, 3},           {"top", 4, -1},          {"right", 7, 1},
        {"bottom", 3, 6},          {"top left corner", -3, -2}, {"bottom right", 8, 7}, {"off left", -5, 0},
        {"off right", 10, 0},      {"off top", 0, -3},        {"off bottom", 0, 8},    {"far off", -100, 100},
    };
    for (const Case& c : cases) {
        TestScreen t(width, height, 0);
        drawTextBitmap(c.x, c.y, 5, 3, 32, bitmap.data(), t.screen);
        Bytes expected(size_t(width) * height, 0);
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 5; col++) {
                int sx = c.x + col, sy = c.y + row;
                if (sx >= 0 && sx < width && sy >= 0 && sy < height) expected[size_t(sy) * width + sx] = bitmap[row * 5 + col];
            }
        EXPECT_EQ(t.pixels, expected) << c.where;
    }
}

}  // namespace
