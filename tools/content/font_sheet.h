#pragma once
// The font picture: glyphs rasterised with FreeType, laid out in cells that the demo's font
// loader cuts out again. Row 0 and column 0 are border (index 255); every glyph row is
// followed by a border row and every cell by a border column; a row's unused tail holds
// index 0. Entries 0..31 are greys whose brightness gives levels 0..31.
//
// The face is a demo face drawn in those levels: a chrome gradient down each letter (bright
// top, a darker horizon under the middle, brighter again below), a bevel lit from the upper
// left, and a faint halo one pixel clear of the letter, so that it reads over any picture.
#include <string>
#include <vector>

#include "image.h"
#include "palette_design.h"

namespace content {

constexpr int fontBorder = 255;
constexpr int fontGlyphCount = 82;
// The loader fixes the space at 32 pixels (16 halved); at this size a slightly condensed
// DejaVu Sans Bold "n" is as wide, so words read as words.
constexpr int fontPixelSize = 52;

// The characters in the order of the cells, as code page 437 bytes.
const std::string& fontCharacterOrder();

struct FontSheet {
  IndexedImage picture;
  PaletteColors palette;
  int glyphHeight = 0;
};

// A line of text as anti-aliased coverage 0..1, `height` rows of `width`, for pictures that
// engrave lettering.
struct TextStrip {
  int width = 0, height = 0;
  std::vector<float> coverage;
  float at(int x, int y) const;  // 0 outside
};

// Throws when the font cannot be read.
TextStrip rasteriseLine(const std::string& fontFile, const std::string& text, int pixelSize);

// Rasterises the order with the font file at `pixelSize`; the sheet is `sheetWidth` wide.
// Throws when the font cannot be read.
FontSheet buildFontSheet(const std::string& fontFile, int pixelSize, int sheetWidth);

}  // namespace content
