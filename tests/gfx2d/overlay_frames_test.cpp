// Text over a picture with the real font at several strengths, written as PNG frames under the
// build tree (gfx2d-frames/) to be looked at, and checked for the fade's direction.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset_files.h"
#include "font_sheet.h"
#include "gfx2d/font.h"
#include "gfx2d/picture.h"
#include "gfx2d/text_overlay.h"
#include "gfx2d_fixture.h"
#include "host/png_writer.h"
#include "support/temp_dir.h"

namespace {

using gfx2dtest::TestScreen;

// A dusk sky: 192 entries from deep blue through violet to orange, then 64 towards white.
void skyPalette(Palette& p) {
    // Runs from a at i = 0 to b at i = n, rounding toward a. The first two bands pass n = 96 and
    // stop one step short, where the next band starts at the end value: red is 118 at entry 95 and
    // 120 at entry 96. The last band passes 63 so that entry 255 is exactly white.
    auto lerp = [](int a, int b, int i, int n) { return uint8_t(a + (b - a) * i / n); };
    for (int i = 0; i < 96; i++) *p.entry(i) = {lerp(10, 120, i, 96), lerp(12, 40, i, 96), lerp(60, 110, i, 96)};
    for (int i = 0; i < 96; i++) *p.entry(96 + i) = {lerp(120, 250, i, 96), lerp(40, 150, i, 96), lerp(110, 40, i, 96)};
    for (int i = 0; i < 64; i++) *p.entry(192 + i) = {lerp(250, 255, i, 63), lerp(150, 255, i, 63), lerp(40, 255, i, 63)};
}

void paintSky(Screen& s) {
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++) {
            // At 480 rows the gradient ends at 479 * 191 / 480 = 190, and the checkerboard of
            // 16-pixel squares can add 6, so the clamp below keeps indices out of the lighter band
            // from 192.
            int v = y * 191 / s.height + ((x / 16 + y / 16) % 2) * 6;
            s.buffer[size_t(y) * s.width + x] = uint8_t(v > 191 ? 191 : v);
        }
}

pc::Picture toRgb(const TestScreen& t, const Palette& p) {
    pc::Picture picture;
    picture.width = t.screen.width;
    picture.height = t.screen.height;
    for (uint8_t index : t.pixels) {
        const RGB& c = *p.entry(index);
        // Each component keeps its upper six bits, 255 becoming 252, so colours that differ only
        // in the low two bits compare as equal.
        picture.rgb.insert(picture.rgb.end(), {uint8_t(c.r & 0xFC), uint8_t(c.g & 0xFC), uint8_t(c.b & 0xFC)});
    }
    return picture;
}

long brightness(const pc::Picture& p) {
    long sum = 0;
    for (uint8_t v : p.rgb) sum += v;
    return sum;
}

class OverlayFrames : public gfx2dtest::InScratchDir {
protected:
    // The base class has already changed into the scratch folder, so "." is that folder and
    // loadFont finds both files by plain name.
    OverlayFrames() {
        content::FontSheet sheet = content::buildFontSheet(VANTORIN_FONT_FILE, content::fontPixelSize, 640);
        content::writeAsset(".", "font.raw", content::rawBytes(sheet.picture));
        content::writeAsset(".", "font.bpl", content::paletteBytes(sheet.palette));
    }
};

TEST_F(OverlayFrames, FadeInOnLowAndHighResolution) {
    const std::string outDir = std::string(VANTORIN_BINARY_DIR) + "/gfx2d-frames";
    std::filesystem::create_directories(outDir);
    Palette palette(256);
    skyPalette(palette);
    buildWhitenTable(palette);
    for (int width : {320, 640}) {
        int height = width == 320 ? 200 : 480;
        TestScreen probe(width, height);
        // Replaces the shared font with one for this width, so both lines have to be rendered
        // after it; the bitmaps then serve for all strengths.
        loadFont(probe.screen);
        int textWidth = 0, textHeight = 0;
        std::unique_ptr<uint8_t[]> line1 = renderText("Kestralune \x8F\x8E\x99 \x86\x84\x94", textWidth, textHeight);
        int width2 = 0, height2 = 0;
        std::unique_ptr<uint8_t[]> line2 = renderText("greets: \"#%&/()?\" -1234567890!", width2, height2);
        long previous = -1;
        for (int strength : {0, 8, 16, 24, 31}) {
            // A fresh sky for each strength, so the text of the previous step does not carry over.
            TestScreen t(width, height);
            paintSky(t.screen);
            pc::Picture background = toRgb(t, palette);
            // The first line hangs off the left edge, the second sits centred low.
            drawTextBitmap(-textWidth / 8, height / 5, textWidth, textHeight, strength, line1.get(), t.screen);
            drawTextBitmap((width - width2) / 2, height * 3 / 5, width2, height2, strength, line2.get(), t.screen);
            pc::Picture shown = toRgb(t, palette);
            std::string name = outDir + "/overlay_" + std::to_string(width) + "_s" + std::to_string(strength) + ".png";
            EXPECT_TRUE(pc::writePng(name, shown)) << name;
            long level = brightness(shown);
            // Strength 0 must leave the frame as it was, and its brightness becomes the baseline;
            // each later strength has to be strictly brighter than the one before.
            if (strength == 0) EXPECT_EQ(shown.rgb, background.rgb);
            else EXPECT_GT(level, previous) << "strength " << strength;
            previous = level;
        }
    }
}

// Halving is exact: every glyph at 320 is half as wide (and the space too) as at 640.
TEST_F(OverlayFrames, HalvedFontIsHalfTheSize) {
    TestScreen high(640, 480), low(320, 200);
    loadFont(high.screen);
    int full[256], fullHeight = font.glyphHeight;
    // Copied before the second load, since loadFont overwrites the one shared font.
    for (int c = 0; c < 256; c++) full[c] = font.glyphWidth[c];
    loadFont(low.screen);
    EXPECT_GT(fullHeight, 20);
    EXPECT_EQ(font.glyphHeight, fullHeight / 2);
    int glyphs = 0;
    for (int c = 0; c < 256; c++) {
        EXPECT_EQ(font.glyphWidth[c], full[c] / 2) << c;
        glyphs += full[c] > 0;
    }
    EXPECT_EQ(glyphs, 83);  // 82 cells and the space
}

}  // namespace
