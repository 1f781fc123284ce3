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

constexpr float condense = 0.9f;  // horizontal scale of the outlines
constexpr int halo = 2;           // pixels around each letter for its halo

// Anti-aliased coverage 0..1 of one glyph in its cell, zero outside.
struct Coverage {
  int width, height;
  std::vector<float> a;
  Coverage(int w, int h) : width(w), height(h), a(std::size_t(w) * h, 0.0f) {}
  float at(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : a[std::size_t(y) * width + x]; }
};

// Level of the letter's face at height t: 0 at the cap line, 1 on the baseline.
float chrome(float t) {
  if (t < 0.0f) return 31.0f;
  if (t < 0.48f) return 31.0f - 6.0f * t / 0.48f;
  if (t < 0.58f) return 25.0f - 10.0f * (t - 0.48f) / 0.10f;
  if (t < 1.0f) return 15.0f + 13.0f * (t - 0.58f) / 0.42f;
  return 28.0f - 8.0f * std::min(1.0f, t - 1.0f);
}

// The levels of a cell: chrome face with its bevel, then the halo a pixel clear of it.
Glyph styleGlyph(const Coverage& c, int capTop, int baseline) {
  Glyph g;
  g.width = c.width;
  g.levels.assign(c.a.size(), 0);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const float a = c.at(x, y);
      float near = 0, around = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          around += c.at(x + dx, y + dy);
          if (std::abs(dx) <= 1 && std::abs(dy) <= 1) near = std::max(near, c.at(x + dx, y + dy));
        }
      // Coverage rising toward the lower right means an edge facing the light.
      const float facing = (c.at(x + 1, y) - c.at(x - 1, y) + c.at(x, y + 1) - c.at(x, y - 1)) * 0.7071f;
      const float face = std::clamp(chrome(float(y - capTop) / float(baseline - capTop)) + 9.0f * facing, 4.0f, 31.0f);
      const float glow = 7.0f * std::min(1.0f, around / 25.0f * 3.0f) * (1.0f - near);
      g.levels[std::size_t(y) * c.width + x] = std::uint8_t(std::lround(std::max(a * face, glow)));
    }
  return g;
}

}  // namespace

FontSheet buildFontSheet(const std::string& fontFile, int pixelSize, int sheetWidth) {
  FreeType ft(fontFile);
  FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(pixelSize));
  FT_Matrix narrow{FT_Fixed(condense * 0x10000), 0, 0, 0x10000};
  FT_Set_Transform(ft.face, &narrow, nullptr);
  const std::string& order = fontCharacterOrder();

  // One pass to find the common ascent and descent, so every glyph sits on one baseline.
  int ascent = 0, descent = 0, capHeight = 0;
  for (unsigned char c : order) {
    if (FT_Load_Char(ft.face, unicodeOf(c), FT_LOAD_RENDER)) throw std::runtime_error("glyph missing");
    ascent = std::max(ascent, ft.face->glyph->bitmap_top);
    descent = std::max(descent, int(ft.face->glyph->bitmap.rows) - ft.face->glyph->bitmap_top);
    if (c == 'H') capHeight = ft.face->glyph->bitmap_top;
  }
  const int height = ascent + descent + 2 * halo;
  const int baseline = halo + ascent, capTop = baseline - capHeight;

  std::vector<Glyph> glyphs;
  for (unsigned char c : order) {
    FT_Load_Char(ft.face, unicodeOf(c), FT_LOAD_RENDER);
    FT_GlyphSlot slot = ft.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Neighbouring halos share the letters' side bearings, one pixel each.
    const int left = halo - 1 + slot->bitmap_left;
    Coverage cell(int(std::lround(slot->advance.x / 64.0)) + 2 * halo - 2, height);
    for (int row = 0; row < int(bm.rows); ++row)
      for (int col = 0; col < int(bm.width); ++col) {
        const int x = left + col, y = baseline - slot->bitmap_top + row;
        if (x >= 0 && x < cell.width) cell.a[std::size_t(y) * cell.width + x] = bm.buffer[row * bm.pitch + col] / 255.0f;
      }
    glyphs.push_back(styleGlyph(cell, capTop, baseline));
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

float TextStrip::at(int x, int y) const {
  return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : coverage[std::size_t(y) * width + x];
}

TextStrip rasteriseLine(const std::string& fontFile, const std::string& text, int pixelSize) {
  FreeType ft(fontFile);
  FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(pixelSize));
  TextStrip strip;
  const int ascent = int(ft.face->size->metrics.ascender >> 6);
  strip.height = int((ft.face->size->metrics.ascender - ft.face->size->metrics.descender) >> 6);
  for (unsigned char c : text) {
    if (FT_Load_Char(ft.face, c, FT_LOAD_DEFAULT)) throw std::runtime_error("glyph missing");
    strip.width += int(ft.face->glyph->advance.x >> 6);
  }
  strip.coverage.assign(std::size_t(strip.width) * strip.height, 0.0f);
  int pen = 0;
  for (unsigned char c : text) {
    FT_Load_Char(ft.face, c, FT_LOAD_RENDER);
    const FT_GlyphSlot slot = ft.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    for (int row = 0; row < int(bm.rows); ++row)
      for (int col = 0; col < int(bm.width); ++col) {
        const int x = pen + slot->bitmap_left + col, y = ascent - slot->bitmap_top + row;
        if (x >= 0 && x < strip.width && y >= 0 && y < strip.height)
          strip.coverage[std::size_t(y) * strip.width + x] = bm.buffer[row * bm.pitch + col] / 255.0f;
      }
    pen += int(slot->advance.x >> 6);
  }
  return strip;
}

}  // namespace content
