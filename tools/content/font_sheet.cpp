// Font sheet rasteriser (FreeType, anti-aliased coverage turned into 32 levels).
#include "font_sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

const std::string& fontCharacterOrder() {
  static const std::string order = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + "\x8F\x8E\x99" + ",.:;" +
                                   "abcdefghijklmnopqrstuvwxyz" + "\x86\x84\x94" + "-1234567890!\"#%&/()?";
  return order;
}

namespace {

// The code page 437 letters of the order outside ASCII, as Unicode.
unsigned long unicodeOf(unsigned char c) {
  switch (c) {
    case 0x8F: return 0xC5;  // A with ring
    case 0x8E: return 0xC4;  // A with diaeresis
    case 0x99: return 0xD6;  // O with diaeresis
    case 0x86: return 0xE5;
    case 0x84: return 0xE4;
    case 0x94: return 0xF6;
    default: return c;
  }
}

struct Glyph {
  int width = 0;
  std::vector<std::uint8_t> levels;  // width x height
};

struct FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit FreeType(const std::string& file) {
    if (FT_Init_FreeType(&library) || FT_New_Face(library, file.c_str(), 0, &face))
      throw std::runtime_error("cannot load font " + file);
  }
  ~FreeType() {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  FreeType(const FreeType&) = delete;
  FreeType& operator=(const FreeType&) = delete;
};

}  // namespace

FontSheet buildFontSheet(const std::string& fontFile, int pixelSize, int sheetWidth) {
  FreeType ft(fontFile);
  FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(pixelSize));
  const std::string& order = fontCharacterOrder();

  // One pass to find the common ascent and descent, so every glyph sits on one baseline.
  int ascent = 0, descent = 0;
  for (unsigned char c : order) {
    if (FT_Load_Char(ft.face, unicodeOf(c), FT_LOAD_RENDER)) throw std::runtime_error("glyph missing");
    ascent = std::max(ascent, ft.face->glyph->bitmap_top);
    descent = std::max(descent, int(ft.face->glyph->bitmap.rows) - ft.face->glyph->bitmap_top);
  }
  const int height = ascent + descent;

  std::vector<Glyph> glyphs;
  for (unsigned char c : order) {
    FT_Load_Char(ft.face, unicodeOf(c), FT_LOAD_RENDER);
    FT_GlyphSlot slot = ft.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int left = std::max(0, slot->bitmap_left);
    Glyph g;
    g.width = std::max(int(std::lround(slot->advance.x / 64.0)), left + int(bm.width)) + 1;
    g.levels.assign(std::size_t(g.width) * height, 0);
    for (int row = 0; row < int(bm.rows); ++row)
      for (int col = 0; col < int(bm.width); ++col) {
        int x = left + col, y = ascent - slot->bitmap_top + row;
        int coverage = bm.buffer[row * bm.pitch + col];
        g.levels[std::size_t(y) * g.width + x] = std::uint8_t((coverage * 31 + 127) / 255);
      }
    glyphs.push_back(std::move(g));
  }

  // Cells are placed left to right; a cell's border column must lie before the last column,
  // which the loader never examines.
  std::vector<int> rowOf, columnOf;
  int x = 1, row = 0;
  for (const Glyph& g : glyphs) {
    if (x + g.width + 1 > sheetWidth - 1) x = 1, ++row;
    rowOf.push_back(row);
    columnOf.push_back(x);
    x += g.width + 1;
  }
  FontSheet sheet;
  sheet.glyphHeight = height;
  sheet.picture = IndexedImage(sheetWidth, 1 + (row + 1) * (height + 1), 0);
  IndexedImage& pic = sheet.picture;
  for (int i = 0; i < pic.width; ++i) pic.at(i, 0) = fontBorder;
  for (int r = 0; r <= row; ++r) {
    int top = 1 + r * (height + 1);
    for (int i = 0; i < pic.width; ++i) pic.at(i, top + height) = fontBorder;
    for (int y = top; y < top + height; ++y) pic.at(0, y) = pic.at(pic.width - 1, y) = fontBorder;
  }
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const Glyph& g = glyphs[k];
    int left = columnOf[k], top = 1 + rowOf[k] * (height + 1);
    for (int y = 0; y < height; ++y) {
      for (int i = 0; i < g.width; ++i) pic.at(left + i, top + y) = g.levels[std::size_t(y) * g.width + i];
      pic.at(left + g.width, top + y) = fontBorder;
    }
  }
  for (int i = 0; i < 32; ++i) {
    std::uint8_t v = std::uint8_t(i * 255 / 31);  // (v >> 3) == i for every level
    sheet.palette.push_back({v, v, v});
  }
  padPalette(sheet.palette);
  sheet.palette[fontBorder] = {200, 40, 120};
  return sheet;
}

}  // namespace content
