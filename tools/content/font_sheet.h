#pragma once
// The font picture: glyphs rasterised with FreeType, laid out in cells that the demo's font
// loader cuts out again. Row 0 and column 0 are border (index 255); every glyph row is
// followed by a border row and every cell by a border column; a row's unused tail holds
// index 0. Entries 0..31 are greys whose brightness gives levels 0..31.
#include <string>

#include "image.h"
#include "palette_design.h"

namespace content {

constexpr int fontBorder = 255;
constexpr int fontGlyphCount = 82;
constexpr int fontPixelSize = 30;  // gives cells about 36 pixels high with DejaVu Sans Bold

// The characters in the order of the cells, as code page 437 bytes.
const std::string& fontCharacterOrder();

struct FontSheet {
  IndexedImage picture;
  PaletteColors palette;
  int glyphHeight = 0;
};

// Rasterises the order with the font file at `pixelSize`; the sheet is `sheetWidth` wide.
// Throws when the font cannot be read.
FontSheet buildFontSheet(const std::string& fontFile, int pixelSize, int sheetWidth);

}  // namespace content
