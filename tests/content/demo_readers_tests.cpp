// The generated pictures, palettes and font through the demo's own 2D readers.
#include <gtest/gtest.h>

#include "content_set.h"
#include "font_sheet.h"
#include "gfx2d/font.h"
#include "gfx2d/palette.h"
#include "gfx2d/picture.h"
#include "packed_content.h"
#include "records/screen.h"

namespace {

// The whole set as "vantorin.dat", open while the tests run.
class DemoReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The archive is built and opened once for the whole suite, and the tests share it through the
    // static pointer until TearDownTestSuite deletes it.
    packed_ = new PackedContent(content::buildContent(VANTORIN_FONT_FILE, VANTORIN_CONTENT_SOURCE));
    ASSERT_EQ(packed_->opened, 1);
  }
  static void TearDownTestSuite() { delete packed_; }
  static inline PackedContent* packed_ = nullptr;
};

TEST_F(DemoReaders, PalettesLoadWith256Entries) {
  for (const char* name : {"font.bpl", "kestpic.bpl", "space.bpl", "vantopic.bpl", "endscr.bpl", "credit.bpl",
                           "lball.bpl", "wormhole.bpl"}) {
    Palette p;
    ASSERT_EQ(p.load(name), 1) << name;
    EXPECT_EQ(p.size(), 256) << name;
  }
}

TEST_F(DemoReaders, PicturesReadAtTheirVariantsSize) {
  struct Case {
    const char* name;
    int maxWidth, maxHeight;
  };
  for (Case c : {Case{"kestpic.raw", 320, 200}, Case{"kestpics.raw", 640, 480}, Case{"vantopic.raw", 320, 200},
                 Case{"vantopcs.raw", 640, 480}, Case{"endscr.raw", 320, 200}, Case{"endscrs.raw", 640, 480},
                 Case{"credit.raw", 320, 200}, Case{"credits.raw", 640, 480}, Case{"space.raw", 800, 600},  // the tile: one sky on every screen
                 Case{"lball.raw", 256, 256}}) {
    Picture p;
    readPicture(c.name, p);
    // A picture without pixels ends the test here, because its width and height would say nothing
    // about the file.
    ASSERT_NE(p.pixels, nullptr) << c.name;
    // The bounds are strict below and inclusive above: kestpic.raw may be 65 to 320 wide.
    EXPECT_GT(p.width, 64) << c.name;
    EXPECT_GT(p.height, 64) << c.name;
    EXPECT_LE(p.width, c.maxWidth) << c.name;
    EXPECT_LE(p.height, c.maxHeight) << c.name;
  }
}

TEST_F(DemoReaders, FontLoadsEveryGlyphAtFullAndHalfSize) {
  Screen s{};
  s.width = 640, s.height = 480;
  // loadFont fills the global font, so the second call below replaces this result. The height and
  // widths are copied out first for the comparison.
  loadFont(s);
  const int full = font.glyphHeight;
  EXPECT_GE(font.glyphWidth['n'], font.glyphWidth[' ']);
  std::vector<int> widths;
  for (unsigned char c : content::fontCharacterOrder()) {
    EXPECT_GT(font.glyphWidth[c], 0) << int(c);
    EXPECT_NE(font.glyphPixels[c], nullptr) << int(c);
    widths.push_back(font.glyphWidth[c]);
  }
  s.width = 320, s.height = 200;
  loadFont(s);
  // Integer division rounds down: a full height of 33 would have to become 16.
  EXPECT_EQ(font.glyphHeight, full / 2);
  // widths was filled in fontCharacterOrder's order, so index i names the same character in both.
  // The cast keeps codes above 127 from becoming negative indices.
  for (std::size_t i = 0; i < widths.size(); ++i)
    EXPECT_EQ(font.glyphWidth[static_cast<unsigned char>(content::fontCharacterOrder()[i])], widths[i] / 2);
  EXPECT_EQ(font.glyphWidth[' '], 16);
}

}  // namespace
