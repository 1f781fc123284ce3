#pragma once
// The proportional bitmap font cut out of "font.raw". Glyph pixels are brightness levels 0..31.
// Texts are byte strings in code page 437.
#include <cstdint>
#include <memory>

struct Screen;

struct Font {
    int glyphWidth[256];  // 0 for codes without a glyph; the space has a width but no pixels
    int glyphHeight;
    std::unique_ptr<uint8_t[]> glyphPixels[256];  // glyphWidth x glyphHeight levels, row-major; null when none
};

extern Font font;

// Fills the font from "font.raw" and "font.bpl"; glyphs are halved on a 320-pixel-wide screen.
// Without "font.raw" or "font.bpl" the font is empty: every text renders with width 0.
void loadFont(const Screen& screen);

// A new width x height bitmap of levels 0..31; width is the sum of the characters' widths,
// height glyphHeight.
std::unique_ptr<uint8_t[]> renderText(const char* text, int& width, int& height);
