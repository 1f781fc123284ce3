/*
 * Checks how a palette is read from a file, searched for the closest colour and scaled in
 * brightness. The load tests write a two-byte count, low byte first, and three bytes per colour
 * into the scratch folder, then open the file by plain name. There load returns 1 even for a
 * truncated file and 0 for an absent one, so size() has to be checked as well. The search and
 * scaling tests build their palettes in memory through fill.
 */
#include <gtest/gtest.h>

#include "gfx2d/palette.h"
#include "gfx2d/palette_fade.h"
#include "gfx2d_fixture.h"

namespace {

using gfx2dtest::bplBytes;
using gfx2dtest::writeFile;

class PaletteLoad : public gfx2dtest::InScratchDir {};

TEST_F(PaletteLoad, ShortFileReadsMissingEntriesAsWhite) {
    std::vector<RGB> colours;
    for (int i = 0; i < 100; i++) colours.push_back(RGB{uint8_t(i), uint8_t(2 * i), uint8_t(255 - i)});
    writeFile("short.bpl", bplBytes(256, colours));
    Palette p;
    ASSERT_EQ(p.load("short.bpl"), 1);
    ASSERT_EQ(p.size(), 256);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(p.entry(i)->r, i);
        EXPECT_EQ(p.entry(i)->g, 2 * i);
        EXPECT_EQ(p.entry(i)->b, 255 - i);
    }
    for (int i = 100; i < 256; i++) {
        const uint8_t* c = &p.entry(i)->r;  // components are the entry's bytes in order
        EXPECT_EQ(c[0], 255);
        EXPECT_EQ(c[1], 255);
        EXPECT_EQ(c[2], 255) << i;
    }
}

TEST_F(PaletteLoad, MissingFileLeavesItEmpty) {
    writeFile("one.bpl", bplBytes(1, {{1, 2, 3}}));
    Palette p;
    // Loaded first so that the failed load has an entry to discard: the palette must keep nothing
    // of its earlier contents.
    ASSERT_EQ(p.load("one.bpl"), 1);
    EXPECT_EQ(p.load("absent.bpl"), 0);
    EXPECT_EQ(p.size(), 0);
}

// A file that ends inside its two count bytes holds no palette at all.
TEST_F(PaletteLoad, FileShorterThanItsCountIsEmpty) {
    for (const gfx2dtest::Bytes& bytes : {gfx2dtest::Bytes{}, gfx2dtest::Bytes{7}}) {
        writeFile("cut.bpl", bytes);
        Palette p;
        EXPECT_EQ(p.load("cut.bpl"), 1);
        EXPECT_EQ(p.size(), 0);
    }
}

// The display has 256 colours: a larger count is cut there, whatever the file holds behind it.
TEST_F(PaletteLoad, AtMostTwoHundredFiftySixEntries) {
    std::vector<RGB> colours;
    // Red and green hold the low and high byte of i, so colour 256 is {0, 1, 7}. The nearest()
    // query below asks for exactly that colour and must settle for entry 0, {0, 0, 7}, at distance
    // 1.
    for (int i = 0; i < 300; i++) colours.push_back(RGB{uint8_t(i), uint8_t(i >> 8), 7});
    for (int announced : {257, 300, 65535}) {
        writeFile("big.bpl", bplBytes(announced, colours));
        Palette p;
        ASSERT_EQ(p.load("big.bpl"), 1);
        ASSERT_EQ(p.size(), 256) << announced;
        EXPECT_EQ(p.entry(255)->r, 255) << announced;
        EXPECT_EQ(p.entry(255)->b, 7) << announced;
        EXPECT_EQ(p.nearest(RGB{0, 1, 7}), 0) << "no entry past 255 to find: " << announced;
    }
}

void fill(Palette& p, const std::vector<RGB>& colours) {
    for (size_t i = 0; i < colours.size(); i++) *p.entry(int(i)) = colours[i];
}

TEST(PaletteNearest, Cases) {
    struct Case {
        const char* what;
        std::vector<RGB> entries;
        RGB colour;
        int expected;
    };
    // In the tie case {20, 0, 0} and {0, 20, 0} are both at squared distance 200 from {10, 10, 0}.
    // In the squared case {9, 9, 9} gives 243 against 256 for {16, 0, 0}, although its summed
    // difference is larger, 27 against 16.
    const Case cases[] = {
        {"exact match at 0 wins over a later exact match", {{10, 20, 30}, {10, 20, 30}}, {10, 20, 30}, 0},
        {"equal distances: lower index", {{255, 255, 255}, {20, 0, 0}, {0, 20, 0}, {0, 0, 20}}, {10, 10, 0}, 1},
        {"strictly closer later entry", {{0, 0, 0}, {200, 200, 200}, {250, 250, 250}}, {240, 240, 240}, 2},
        {"search stops at the first exact match", {{9, 9, 9}, {5, 5, 5}, {5, 5, 5}}, {5, 5, 5}, 1},
        {"squared distance, not summed differences", {{255, 255, 255}, {16, 0, 0}, {9, 9, 9}}, {0, 0, 0}, 2},
        {"single entry", {{1, 2, 3}}, {200, 200, 200}, 0},
    };
    for (const Case& c : cases) {
        Palette p(int(c.entries.size()));
        fill(p, c.entries);
        EXPECT_EQ(p.nearest(c.colour), c.expected) << c.what;
    }
    // Index 0 comes back though there is no such entry, so the result alone does not tell that the
    // palette is empty.
    EXPECT_EQ(Palette().nearest({1, 2, 3}), 0) << "empty palette";
}

TEST(PaletteScale, ComponentTimesLevelShiftedDown) {
    Palette source(2);
    fill(source, {{255, 128, 1}, {100, 200, 3}});
    Palette work(256);
    struct Case {
        int level;
        RGB first, second;
    };
    // Each result is component * level >> 8: 255 * 128 >> 8 = 127, and level 255 still gives only
    // 254. Of these levels just 256 reproduces the source.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {128, {127, 64, 0}, {50, 100, 1}},
        {255, {254, 127, 0}, {99, 199, 2}},
        {256, {255, 128, 1}, {100, 200, 3}},
    };
    for (const Case& c : cases) {
        scalePalette(source, c.level, work);
        EXPECT_EQ(work.entry(0)->r, c.first.r) << c.level;
        EXPECT_EQ(work.entry(0)->g, c.first.g) << c.level;
        EXPECT_EQ(work.entry(0)->b, c.first.b) << c.level;
        EXPECT_EQ(work.entry(1)->r, c.second.r) << c.level;
        EXPECT_EQ(work.entry(1)->g, c.second.g) << c.level;
        EXPECT_EQ(work.entry(1)->b, c.second.b) << c.level;
    }
}

}  // namespace
