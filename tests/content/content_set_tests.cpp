// The generated content read back: file formats, sizes, the demo's own readers, the archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "content_set.h"
#include "demo_timeline.h"
#include "engine/color_map.h"
#include "engine/material.h"
#include "engine/path.h"
#include "engine/world.h"
#include "font_sheet.h"
#include "pack/pack_file.h"
#include "packed_content.h"
#include "pictures/city_content.h"
#include "pictures/hall_parts.h"
#include "pictures/kestrel.h"
#include "pictures/park_content.h"

namespace {

using content::Bytes;

const content::ContentSet& generated() {
  static const content::ContentSet set = content::buildContent(VANTORIN_FONT_FILE, VANTORIN_CONTENT_SOURCE);
  return set;
}

const Bytes& asset(const std::string& name) {
  for (const content::Asset& a : generated().assets)
    if (a.name == name) return a.bytes;
  ADD_FAILURE() << "no asset " << name;
  static const Bytes none;
  return none;
}

int word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// The set packed by our archive writer and opened as the demo opens "vantorin.dat".
class ContentArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    packed_ = new PackedContent(generated());
    ASSERT_EQ(packed_->opened, 1);
  }
  static void TearDownTestSuite() { delete packed_; }
  static Bytes readMember(const std::string& name, const char* mode = "rb") {
    Bytes out;
    PackFile* f = ZPfopen(name.c_str(), mode);
    if (!f) return out;
    for (int c = ZPgetc(f); c != -1; c = ZPgetc(f)) out.push_back(std::uint8_t(c));
    ZPfclose(f);
    return out;
  }
  static inline PackedContent* packed_ = nullptr;
};

TEST(GeneratedContent, PalettesHave256Entries) {
  for (const char* name : {"font.bpl", "kestpic.bpl", "space.bpl", "vantopic.bpl", "endscr.bpl", "credit.bpl",
                           "lball.bpl", "wormhole.bpl"}) {
    const Bytes& b = asset(name);
    ASSERT_EQ(b.size(), 2u + 3 * 256) << name;
    EXPECT_EQ(word(b, 0), 256) << name;
  }
}

TEST(GeneratedContent, PicturesFitTheirScreens) {
  struct Pair {
    const char *low, *high;
  };
  for (Pair p : {Pair{"kestpic.raw", "kestpics.raw"}, Pair{"vantopic.raw", "vantopcs.raw"},
                 Pair{"endscr.raw", "endscrs.raw"}, Pair{"credit.raw", "credits.raw"}}) {
    const Bytes &low = asset(p.low), &high = asset(p.high);
    int lw = word(low, 0), lh = word(low, 2), hw = word(high, 0), hh = word(high, 2);
    EXPECT_EQ(low.size(), 4u + std::size_t(lw) * lh) << p.low;
    EXPECT_EQ(high.size(), 4u + std::size_t(hw) * hh) << p.high;
    EXPECT_TRUE(lw > 64 && lh > 64 && lw <= 320 && lh <= 200) << p.low;  // the glow needs more than 64
    EXPECT_TRUE(hw > 320 && hw <= 640 && hh <= 480) << p.high;
  }
}

TEST(GeneratedContent, BallIs256SquareWithEightRampsDarkToBright) {
  const Bytes& raw = asset("lball.raw");
  ASSERT_EQ(raw.size(), 4u + 65536);
  EXPECT_EQ(word(raw, 0), 256);
  EXPECT_EQ(word(raw, 2), 256);
  const Bytes& pal = asset("lball.bpl");
  for (int band = 0; band < 8; ++band)
    for (int shade = 1; shade < 32; ++shade) {
      auto sum = [&](int i) { return pal[2 + 3 * i] + pal[3 + 3 * i] + pal[4 + 3 * i]; };
      EXPECT_GT(sum(band * 32 + shade), sum(band * 32 + shade - 1)) << band << " " << shade;
    }
}

// The ball shades each texel's band by its moving spots alone. Where no spot falls the marble
// stays a deep shade of its band rather than black (at least a fourteenth of its lit
// brightness), and the veins pass between bands of neighbouring hues: with the bands ranked
// round the colour wheel, opened at the widest gap between their hues, no texel meets one more
// than a rank away, so no hard band edge sets colours from opposite ends of the palette together.
TEST(GeneratedContent, BallBandsStayVisibleUnlitAndMeetOnlyNeighbouringHues) {
  const Bytes& pal = asset("lball.bpl");
  auto channel = [&](int entry, int c) { return float(pal[2 + 3 * entry + c]); };
  auto sum = [&](int entry) { return channel(entry, 0) + channel(entry, 1) + channel(entry, 2); };
  std::vector<std::pair<float, int>> hues;  // degrees, band
  for (int band = 0; band < 8; ++band) {
    EXPECT_GE(14 * sum(band * 32), sum(band * 32 + 31)) << band;
    const int mid = band * 32 + 24;
    const float r = channel(mid, 0), g = channel(mid, 1), b = channel(mid, 2);
    const float degrees = std::atan2(std::sqrt(3.0f) * (g - b), 2 * r - g - b) * 180 / std::numbers::pi_v<float>;
    hues.push_back({degrees < 0 ? degrees + 360 : degrees, band});
  }
  std::sort(hues.begin(), hues.end());
  std::size_t opening = 0;
  float widest = 0;
  for (std::size_t i = 0; i < hues.size(); ++i) {
    const float gap = std::fmod(hues[(i + 1) % hues.size()].first - hues[i].first + 360, 360.0f);
    if (gap > widest) widest = gap, opening = (i + 1) % hues.size();
  }
  int rank[8];
  for (std::size_t i = 0; i < hues.size(); ++i) rank[hues[(opening + i) % hues.size()].second] = int(i);
  const Bytes& raw = asset("lball.raw");
  ASSERT_EQ(raw.size(), 4u + 65536);
  auto at = [&](int x, int y) { return rank[raw[4 + std::size_t(y % 256) * 256 + std::size_t(x % 256)] / 32]; };
  int far = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      far += std::abs(at(x, y) - at(x + 1, y)) > 1 || std::abs(at(x, y) - at(x, y + 1)) > 1;
  EXPECT_EQ(far, 0);
}

// The water and the fountain take the entries nearest to pure blues. In the park and the city
// the water's blues (0, 0, 8i) step through the water's own ramp one entry each, in order and
// in small steps (a run of blues on one entry or a skipped entry shows as a hard edge in the
// waves), never on entry 0 or a black one (which would show as holes); the jet's brighter half
// lands on water blues with as much green as a clear water blue has rather than on ink.
TEST(GeneratedContent, PureBluesStepThroughTheWaterRamp) {
  struct Case {
    const char* palette;
    int base, size;  // the water ramp
    int step, from, to;  // blues (0, 0, step x i) for i in from..to-1
    bool jet;  // the jet's blues fall between the water's: they land anywhere on the ramp
  };
  const Case cases[] = {
      {"park.bpl", content::kParkBlue.base, content::kParkBlue.size, 8, 0, 32, false},  // the pond
      {"park.bpl", content::kParkBlue.base, content::kParkBlue.size, 4, 32, 64, true},  // the jet
      {"city.bpl", content::kCityWater.base, content::kCityWater.size, 8, 0, 32, false},  // the canals
  };
  for (const Case& c : cases) {
    const Bytes& b = asset(c.palette);
    ASSERT_EQ(b.size(), 2u + 3 * 256) << c.palette;
    content::PaletteColors palette;
    for (int i = 0; i < 256; ++i) palette.push_back({b[2 + 3 * i], b[3 + 3 * i], b[4 + 3 * i]});
    for (int i = c.from; i < c.to; ++i) {
      int e = content::nearestEntry(palette, {0, 0, std::uint8_t(c.step * i)});
      const content::Rgb8 colour = palette[std::size_t(e)];
      EXPECT_TRUE(e >= c.base && e < c.base + c.size) << c.palette << " blue " << c.step * i << " lands on " << e;
      EXPECT_NE(colour, (content::Rgb8{0, 0, 0})) << c.palette << " blue " << c.step * i;
      if (c.jet) {
        EXPECT_GE(colour.g * 2, colour.b) << "blue " << c.step * i << " lands on ink";
        EXPECT_GE(colour.r + colour.g + colour.b, 150) << "blue " << c.step * i << " lands on a dark colour";
        continue;
      }
      EXPECT_EQ(e, c.base + i) << c.palette << " blue " << c.step * i;
      if (i == c.from) continue;
      const content::Rgb8 before = palette[std::size_t(e - 1)];
      const int dr = colour.r - before.r, dg = colour.g - before.g, db = colour.b - before.b;
      EXPECT_LE(dr * dr + dg * dg + db * db, 12 * 12) << c.palette << " jumps at blue " << c.step * i;
    }
  }
}

// Cuts the font picture into cells the way the demo's font loader does.
struct ParsedFont {
  int height = 0;
  std::vector<int> widths;
};

ParsedFont parseFont(const Bytes& raw) {
  int w = word(raw, 0), h = word(raw, 2);
  auto px = [&](int x, int y) { return raw[4 + std::size_t(y) * w + x]; };
  ParsedFont f;
  while (1 + f.height < h && px(1, 1 + f.height) != 255) ++f.height;
  int x = 1, y = 1;
  for (std::size_t k = 0; k < content::fontCharacterOrder().size() && y + f.height < h; ++k) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      int l = 0;
      while (x + l < w - 1 && px(x + l, y) != 255) ++l;
      if (x + l < w - 1) {
        f.widths.push_back(l);
        x += l + 1;
        break;
      }
      x = 1, y += f.height + 1;
      if (y + f.height >= h) break;
    }
  }
  return f;
}

TEST(GeneratedContent, FontSheetHoldsEveryGlyphAtItsHeight) {
  const Bytes& raw = asset("font.raw");
  ParsedFont f = parseFont(raw);
  ASSERT_EQ(int(f.widths.size()), content::fontGlyphCount);
  // The loader's space is 32 pixels (16 halved): an "n" at least as wide keeps words together.
  EXPECT_GE(f.widths[content::fontCharacterOrder().find('n')], 32);
  EXPECT_LE(6 * (f.height / 2), 200);  // a six-line credit page on the halved font fits 320x200
  for (int width : f.widths) EXPECT_GE(width / 2, 2);  // still a glyph when halved
  // Border pixels only on the frame, the rows after each glyph row and the columns after cells.
  int w = word(raw, 0), h = word(raw, 2);
  for (int y = 1; y < h; ++y) {
    bool borderRow = (y - 1) % (f.height + 1) == f.height;
    for (int x = 1; x < w - 1; ++x) {
      if (raw[4 + std::size_t(y) * w + x] != 255 || borderRow) continue;
      int top = y - (y - 1) % (f.height + 1);
      EXPECT_EQ(raw[4 + std::size_t(top) * w + x], 255) << "stray border pixel at " << x << "," << y;
    }
  }
  // The palette's greys give each index its own level.
  const Bytes& pal = asset("font.bpl");
  for (int i = 0; i < 32; ++i) EXPECT_EQ(((pal[2 + 3 * i] + pal[3 + 3 * i] + pal[4 + 3 * i]) / 3) >> 3, i);
}

// Width of a text in the font, full size and halved, as the demo renders it.
std::pair<int, int> textWidth(const std::string& line) {
  static const ParsedFont f = parseFont(asset("font.raw"));
  const std::string& order = content::fontCharacterOrder();
  int full = 0, half = 0;
  for (char c : line) {
    if (c == ' ') {
      full += 32, half += 16;
    } else if (auto k = order.find(c); k != std::string::npos) {
      full += f.widths[k], half += f.widths[k] / 2;
    } else {
      ADD_FAILURE() << "no glyph for '" << c << "' in \"" << line << "\"";
    }
  }
  return {full, half};
}

std::vector<std::string> lines(const Bytes& text) {
  std::vector<std::string> out;
  std::istringstream in(std::string(text.begin(), text.end()));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(GeneratedContent, GreetingsFitTheScreenAndEndWithTheMarker) {
  std::vector<std::string> greets = lines(asset("greets.txt"));
  ASSERT_FALSE(greets.empty());
  EXPECT_EQ(greets.back(), "---");
  // The hall takes a line a second for its 45 s; empty lines between greetings keep them apart.
  EXPECT_LE(greets.size(), 45u);
  EXPECT_GE(std::count_if(greets.begin(), greets.end(), [](const std::string& g) { return !g.empty(); }), 20);
  for (std::size_t i = 0; i + 1 < greets.size(); ++i) {
    EXPECT_LE(greets[i].size(), 77u);  // read in one piece of 78 with its line feed
    auto [full, half] = textWidth(greets[i]);
    EXPECT_LT(full, 640) << greets[i];  // placed at random below width - w
    EXPECT_LT(half, 320) << greets[i];
  }
}

TEST(GeneratedContent, CreditPagesHoldAtMostSixLinesThatFit) {
  std::vector<std::string> credits = lines(asset("credits.txt"));
  static const ParsedFont f = parseFont(asset("font.raw"));
  int pages = 1, onPage = 0;
  for (const std::string& line : credits) {
    if (line == "---") {
      ++pages, onPage = 0;
      continue;
    }
    ++onPage;
    EXPECT_LE(onPage, 6) << line;
    EXPECT_LE(onPage * (f.height / 2), 200) << line;
    EXPECT_LE(onPage * f.height, 480) << line;
    auto [full, half] = textWidth(line);
    EXPECT_LE(full, 640) << line;
    EXPECT_LE(half, 320) << line;
  }
  // Pages turn every 5 s from 5 s and the picture fades at 55 s: ten pages fill the time.
  EXPECT_EQ(pages, 10);
  const Bytes& raw = asset("credits.txt");
  EXPECT_EQ(raw.back(), '\n');  // a last line without its line end would be lost
}

TEST(GeneratedContent, IntroTextsFitTheSmallScreen) {
  static const ParsedFont f = parseFont(asset("font.raw"));
  for (const char* text : {"KESTRALUNE", "Presents", "a Demo", "At Dunmoral 96", "Vantorine"}) {
    auto [full, half] = textWidth(text);
    EXPECT_LE(full, 640) << text;
    EXPECT_LE(half, 320) << text;
  }
  EXPECT_LE(f.height / 2, 200);
}

// A generated picture's pixels as brightness (red + green + blue) through its palette, and the
// brightest value it holds.
struct PictureBrightness {
  const Bytes& raw;
  const Bytes& palette;
  int width = word(raw, 0), height = word(raw, 2);
  int at(int x, int y) const {
    const std::size_t entry = raw[4 + std::size_t(y) * std::size_t(width) + std::size_t(x)];
    return palette[2 + 3 * entry] + palette[3 + 3 * entry] + palette[4 + 3 * entry];  // after the count
  }
  int brightest() const {
    int most = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) most = std::max(most, at(x, y));
    return most;
  }
  // Pixels of the box at least `share` of the brightest value.
  int countAtLeast(float share, int left, int top, int w, int h) const {
    const int floor = int(std::ceil(share * float(brightest())));
    int count = 0;
    for (int y = top; y < top + h; y++)
      for (int x = left; x < left + w; x++) count += at(x, y) >= floor;
    return count;
  }
};

// The star tile shows from its top-left corner behind the centred captions: at every screen
// size no star there is as bright as a rayed star's core, which would read as a mark of the text.
TEST(GeneratedContent, NoRayedStarSitsBehindTheIntroCaptions) {
  static const ParsedFont f = parseFont(asset("font.raw"));
  const PictureBrightness tile{asset("space.raw"), asset("space.bpl")};
  EXPECT_GT(tile.countAtLeast(1, 0, 0, tile.width, tile.height), 0);
  struct Size {
    int width, height;
    bool half;
  };
  for (const Size size : {Size{320, 200, true}, Size{640, 480, false}, Size{800, 600, false}})
    for (const char* caption : {"Presents", "a Demo", "At Dunmoral 96"}) {
      const auto [full, half] = textWidth(caption);
      const int w = size.half ? half : full, h = size.half ? f.height / 2 : f.height;
      EXPECT_EQ(tile.countAtLeast(1, (size.width - w) / 2, (size.height - h) / 2, w, h), 0)
          << caption << " at " << size.width << "x" << size.height;
    }
}

// Each credits page stands centred on the night picture, line under line: no line of any page,
// on the small picture or the large one, covers the moon (the picture's brightest colours).
TEST(GeneratedContent, NoCreditsLineCoversTheMoon) {
  static const ParsedFont f = parseFont(asset("font.raw"));
  std::vector<std::vector<std::string>> pages(1);
  for (const std::string& line : lines(asset("credits.txt")))
    if (line == "---")
      pages.emplace_back();
    else
      pages.back().push_back(line);
  for (const char* name : {"credits.raw", "credit.raw"}) {
    const PictureBrightness picture{asset(name), asset("credit.bpl")};
    const bool half = picture.width == 320;
    EXPECT_GT(picture.countAtLeast(0.9f, 0, 0, picture.width, picture.height), 20) << name;
    const int lineHeight = half ? f.height / 2 : f.height;
    for (const std::vector<std::string>& page : pages) {
      int top = (picture.height - lineHeight * int(page.size())) / 2;
      for (const std::string& line : page) {
        const auto [full, halfWidth] = textWidth(line);
        const int w = half ? halfWidth : full;
        EXPECT_EQ(picture.countAtLeast(0.9f, (picture.width - w) / 2, top, w, lineHeight), 0) << name << ": " << line;
        top += lineHeight;
      }
    }
  }
}

// The group's bird is a falcon, not a cross: in its wingspan of 2 the wing is broad at the
// wrist, at least a fifth of the span from leading to trailing edge, and sweeps back from
// there to the tip, whose middle lies at least 0.1 behind the wrist's.
TEST(GeneratedContent, KestrelWingsAreBroadAtTheWristAndSweptBackToTheTip) {
  struct Chord {
    float front = -1, back = 1;
  };
  auto chord = [](float x) {
    Chord c;
    for (float y = -0.5f; y <= 0.5f; y += 0.001f)
      if (content::kestrel(x, y).distance < 0) c.front = std::max(c.front, y), c.back = std::min(c.back, y);
    return c;
  };
  const Chord wrist = chord(0.4f), tip = chord(0.97f);
  EXPECT_GE(wrist.front - wrist.back, 0.4f);
  ASSERT_LT(tip.back, tip.front);
  EXPECT_GE((wrist.front + wrist.back) / 2 - (tip.front + tip.back) / 2, 0.1f);
}

// The hall's wall and floor cells differ in size and each holds the whole texture, so a line
// along a texture's edge or across it would stand at a different place in every cell, a grid of
// odd lines. No row of texels of the walls' drapes, and no row or column of the carpet (taken
// round, as the texture repeats), is on average more than 10% brighter or darker than the mean
// of the two beside it.
TEST(GeneratedContent, HallWallsAndFloorHoldNoLinesAcrossTheirCells) {
  struct Texture {
    const char* file;
    bool columns;  // the drapes' folds run down the walls
  };
  for (const Texture t : {Texture{"hwall.raw", false}, Texture{"hfloor.raw", true}}) {
    const PictureBrightness texture{asset(t.file), asset("dunhall.bpl")};
    for (int transposed = 0; transposed <= int(t.columns); transposed++) {
      const int lines = transposed ? texture.width : texture.height, along = transposed ? texture.height : texture.width;
      std::vector<double> means;
      for (int i = 0; i < lines; i++) {
        long sum = 0;
        for (int j = 0; j < along; j++) sum += transposed ? texture.at(i, j) : texture.at(j, i);
        means.push_back(double(sum) / along);
      }
      for (int i = 0; i < lines; i++) {
        const double beside = (means[std::size_t((i + lines - 1) % lines)] + means[std::size_t((i + 1) % lines)]) / 2;
        EXPECT_GT(beside, 0) << t.file;
        EXPECT_NEAR(means[std::size_t(i)], beside, 0.1 * beside) << t.file << (transposed ? " column " : " row ") << i;
      }
    }
  }
}

// The credits' night is the dawn's sea later: in both closing pictures, at both sizes, the
// same low headland stands dark on the right of the horizon (0.13 below the middle, in display
// units of a picture 1 high), under half as bright as the open horizon in the middle.
TEST(GeneratedContent, ClosingPicturesShareTheHeadlandOnTheHorizon) {
  struct Picture {
    const char *raw, *palette;
  };
  for (const Picture p : {Picture{"endscr.raw", "endscr.bpl"}, Picture{"endscrs.raw", "endscr.bpl"},
                          Picture{"credit.raw", "credit.bpl"}, Picture{"credits.raw", "credit.bpl"}}) {
    const PictureBrightness picture{asset(p.raw), asset(p.palette)};
    auto mean = [&](float left, float right) {  // over the rows just above the horizon
      const float across = 0.75f * float(picture.width), down = float(picture.height);  // shown at 4:3
      const int x0 = int((left + 2.0f / 3) * across), x1 = int((right + 2.0f / 3) * across);
      const int y0 = int((0.5f + 0.13f - 0.015f) * down), y1 = int((0.5f + 0.13f - 0.004f) * down);
      long sum = 0, count = 0;
      for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) sum += picture.at(x, y), count++;
      return double(sum) / double(count);
    };
    const double open = mean(-0.05f, 0.05f), land = mean(0.3f, 0.4f);
    EXPECT_GT(open, 0) << p.raw;
    EXPECT_LT(2 * land, open) << p.raw;
  }
}

// The city's dusk gradient is drawn undithered, so a texel of its dome shows as a step of a
// band's edge. The dome holds the texture once round and from the zenith to ten degrees below
// the horizon; the scenes' focal length is the screen's width, so at the middle of an 800-wide
// screen a degree is 800 x pi / 180 pixels. A texel spans at most 3 pixels there, either way.
TEST(GeneratedContent, CitySkyTexelsStaySmallOnTheLargestScreen) {
  const Bytes& sky = asset("csky.raw");
  ASSERT_EQ(word(sky, 0), content::kSkyColumns);
  ASSERT_EQ(word(sky, 2), content::kSkyRows);
  const float pixelsPerDegree = 800 * std::numbers::pi_v<float> / 180;
  EXPECT_LE(360.0f / float(word(sky, 0)) * pixelsPerDegree, 3.0f);
  EXPECT_LE(100.0f / float(word(sky, 2)) * pixelsPerDegree, 3.0f);
}

// A gradient of 32 shades shows bands wherever a whole row steps from one shade to the next.
// Averaged across 32 texels (some 80 pixels at 800x600), the brightness of the sky above the
// skyline (3 degrees) may change between neighbouring rows by less than the smallest step
// between two neighbouring shades of the sky's ramp.
TEST(GeneratedContent, CitySkyFadesBetweenShadesWithoutBandEdges) {
  const PictureBrightness sky{asset("csky.raw"), asset("city.bpl")};
  auto entry = [&](int e) { return sky.palette[2 + 3 * e] + sky.palette[3 + 3 * e] + sky.palette[4 + 3 * e]; };
  const content::CityRamp ramp = content::kCitySky;
  int smallestStep = 3 * 255;
  for (int e = ramp.base + 1; e < ramp.base + ramp.size; e++) smallestStep = std::min(smallestStep, entry(e) - entry(e - 1));
  ASSERT_GT(smallestStep, 0);
  const int aboveSkyline = int((90.0f - 3.0f) / 100.0f * float(sky.height)), block = 32;
  int largest = 0;  // in sums over a block
  for (int x0 = 0; x0 + block <= sky.width; x0 += block) {
    int previous = -1;
    for (int y = 0; y < aboveSkyline; y++) {
      int sum = 0;
      for (int x = x0; x < x0 + block; x++) sum += sky.at(x, y);
      if (previous >= 0) largest = std::max(largest, std::abs(sum - previous));
      previous = sum;
    }
  }
  EXPECT_LT(largest, smallestStep * block);
}

// The title's last 24 entries are the chrome the name whitens onto; the palette has no grey
// of its own, so a colour of the planet that falls off its teal ramp lands on the chrome's
// greys and shows as a flat grey patch. The planet is a disc of radius 1.08 centred 1.28
// below the middle (display units of a picture 1 high); at both sizes at most one pixel in
// 500 of the disc takes a chrome entry, the sun's white core on the limb among them.
TEST(GeneratedContent, TitlePlanetKeepsOffTheNamesChrome) {
  for (const char* name : {"vantopic.raw", "vantopcs.raw"}) {
    const Bytes& raw = asset(name);
    const int width = word(raw, 0), height = word(raw, 2);
    int disc = 0, chrome = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        const float dx = (float(x) + 0.5f) / float(width) * 4 / 3 - 2.0f / 3, dy = (float(y) + 0.5f) / float(height) - 0.5f;
        if (std::hypot(dx, dy - 1.28f) >= 1.075f) continue;
        disc++;
        chrome += raw[4 + std::size_t(y) * std::size_t(width) + std::size_t(x)] >= 256 - 24;
      }
    EXPECT_GT(disc, width * height / 10) << name;
    EXPECT_LE(500 * chrome, disc) << name;
  }
}

// The fountain holds the middle of the park for half a minute: every face of it that is not
// water shows a stone texture that varies (a spread of brightness of at least a twentieth of
// white) and is warmer than the grey rim round the pond (red over blue by 20 more), not the
// rim's flat grey.
TEST(GeneratedContent, TheFountainIsVariedStoneWarmerThanThePondsRim) {
  const Bytes& mtsBytes = asset("park.mts");
  const Bytes& mcfBytes = asset("park.mcf");
  const Bytes& pal = asset("park.bpl");
  std::istringstream mts(std::string(mtsBytes.begin(), mtsBytes.end()));
  std::set<std::string> materials;
  std::string line;
  std::string mesh;
  while (std::getline(mts, line))
    if (line.size() > 2 && line[0] == '"') {
      const std::string name = line.substr(1, line.find('"', 1) - 1);
      if (line.find(' ') == std::string::npos) mesh = name;
      else if (mesh == "fountain" && name != "water") materials.insert(name);
    }
  ASSERT_FALSE(materials.empty());
  std::map<std::string, std::vector<std::string>> mcf;  // material: its words after the name
  std::istringstream mcfText(std::string(mcfBytes.begin(), mcfBytes.end()));
  while (std::getline(mcfText, line)) {
    std::istringstream words(line.substr(line.find('"', 1) + 1));
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    mcf[line.substr(1, line.find('"', 1) - 1)] = rest;
  }
  auto warmth = [&](int entry) { return int(pal[2 + 3 * entry]) - int(pal[4 + 3 * entry]); };
  const std::vector<std::string>& rim = mcf.at("stone");
  ASSERT_EQ(rim.at(1), "solid");
  const int rimWarmth = warmth(std::stoi(rim.back()));
  for (const std::string& m : materials) {
    const std::vector<std::string>& spec = mcf.at(m);
    ASSERT_EQ(spec.at(1), "texture") << m;
    const PictureBrightness stone{asset(spec.at(2)), pal};
    double sum = 0, squares = 0, warm = 0;
    const double texels = double(stone.width) * stone.height;
    for (int y = 0; y < stone.height; y++)
      for (int x = 0; x < stone.width; x++) {
        sum += stone.at(x, y);
        squares += double(stone.at(x, y)) * stone.at(x, y);
        warm += warmth(stone.raw[4 + std::size_t(y) * std::size_t(stone.width) + std::size_t(x)]);
      }
    const double mean = sum / texels;
    EXPECT_GE(std::sqrt(squares / texels - mean * mean), 3 * 255 / 20.0) << m;
    EXPECT_GE(warm / texels, rimWarmth + 20) << m;
  }
}

// The party's computers fill the first half of the hall's flight: at most half of their
// outer surface (everything of the table rows but the tables and chairs) may be plain grey
// plastic of an untextured material; vents, drive bays, keys and screens cover the rest.
TEST(GeneratedContent, HallComputersAreMostlyDetailedRatherThanPlainGrey) {
  const content::HallModel hall = content::hallModel();
  auto textured = [](const std::string& m) {
    return std::any_of(std::begin(content::hallTextured), std::end(content::hallTextured),
                       [&](const content::HallTextured& t) { return m == t.material; });
  };
  double machines = 0, plain = 0;
  for (const content::MeshObject& o : hall.meshes) {
    if (!o.mesh.name.starts_with("row")) continue;
    for (std::size_t f = 0; f < o.mesh.faces.size(); f++) {
      const std::string& m = o.mesh.faceMaterials[f];
      if (m == "table" || m == "tableedge" || m == "chair") continue;
      const content::Point3 n = content::faceNormal(o.mesh, int(f));
      const double area = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z) / 2;
      machines += area;
      if (!textured(m)) plain += area;
    }
  }
  ASSERT_GT(machines, 0);
  EXPECT_LE(plain, machines / 2) << "plain share " << plain / machines;
}

// The park's sky goes once round its dome: its last column runs on into its first no more
// abruptly than any two neighbouring columns inside it, so no cloud is cut off where it closes.
TEST(GeneratedContent, TheParkSkyClosesItsTurnWithoutASeam) {
  const PictureBrightness sky{asset("sky.raw"), asset("park.bpl")};
  ASSERT_EQ(sky.width, content::kParkSkyColumns);
  auto change = [&](int x) {  // between column x and the next one round
    int sum = 0;
    for (int y = 0; y < sky.height; y++) sum += std::abs(sky.at(x, y) - sky.at((x + 1) % sky.width, y));
    return sum;
  };
  int inside = 0;
  for (int x = 0; x + 1 < sky.width; x++) inside = std::max(inside, change(x));
  EXPECT_GT(inside, 0);
  EXPECT_LE(change(sky.width - 1), inside);
}

// Each quad of the funnel and the tube shows one whole "worm1.raw" tile, and far down the tube
// the rings of quads are a pixel or two deep: the swirl's brightness changes along the tube
// (its rows) mostly once per tile, so there it does not break into moire. Each column's
// brightness is split into its cycles per tile.
TEST(GeneratedContent, TheCoolPlasmaChangesSlowlyAlongTheTube) {
  const PictureBrightness tile{asset("worm1.raw"), asset("wormhole.bpl")};
  ASSERT_EQ(tile.height, 64);
  constexpr double twoPi = 2 * std::numbers::pi;
  double total = 0, fast = 0;
  for (int x = 0; x < tile.width; x++)
    for (int k = 1; k < tile.height; k++) {
      double re = 0, im = 0;
      for (int y = 0; y < tile.height; y++) {
        re += tile.at(x, y) * std::cos(twoPi * k * y / tile.height);
        im -= tile.at(x, y) * std::sin(twoPi * k * y / tile.height);
      }
      const double energy = re * re + im * im;
      total += energy;
      if (std::min(k, tile.height - k) >= 2) fast += energy;
    }
  ASSERT_GT(total, 0);
  EXPECT_LT(fast / total, 0.15) << "share at two or more cycles per tile";
}

TEST(GeneratedContent, ClosingScreenIsAFullTextPageLeavingThePromptRowFree) {
  const Bytes& info = asset("info.bin");
  ASSERT_EQ(info.size(), 4000u);
  for (std::size_t i = 1; i < info.size(); i += 2) EXPECT_EQ(info[i] & 0x80, 0) << "blinking cell " << i / 2;
  for (int row = 22; row < 25; ++row)
    for (int col = 0; col < 80; ++col) EXPECT_EQ(info[(row * 80 + col) * 2], ' ') << row << "," << col;
}

TEST(GeneratedContent, GeneratingTwiceGivesTheSameBytes) {
  content::ContentSet again = content::buildContent(VANTORIN_FONT_FILE, VANTORIN_CONTENT_SOURCE);
  ASSERT_EQ(again.assets.size(), generated().assets.size());
  for (std::size_t i = 0; i < again.assets.size(); ++i) {
    EXPECT_EQ(again.assets[i].name, generated().assets[i].name);
    EXPECT_TRUE(again.assets[i].bytes == generated().assets[i].bytes) << again.assets[i].name;
  }
}

// The music's sections are planned on these lengths.
TEST_F(ContentArchive, FlightsLastWhatTheTimelineSays) {
  const std::pair<const char*, double> flights[] = {
      {"shuttle.pth", timeline::kShuttleFlight}, {"station.pth", timeline::kStationFlight},
      {"city1.pth", timeline::kCityFirstFlight}, {"park1.pth", timeline::kParkFlight},
      {"city2.pth", timeline::kCitySecondFlight}, {"dunhall.pth", timeline::kHallFlight},
  };
  for (const auto& [name, seconds] : flights) {
    Path path;
    ASSERT_EQ(path.load(name), 1) << name;
    EXPECT_FLOAT_EQ(path.endTime(), float(seconds)) << name;
  }
}

// The reader brings each angle to within half a turn of the key before; for the turn about the
// vertical, halved by the engine, moving a key's value by a whole turn would face the camera
// the other way. So every path must keep that angle as it was written (to rounding).
TEST_F(ContentArchive, PathsKeepTheirTurnAboutTheVerticalAsWritten) {
  int paths = 0;
  for (const content::Asset& a : generated().assets) {
    if (!a.name.ends_with(".pth")) continue;
    ++paths;
    Path path;
    ASSERT_EQ(path.load(a.name.c_str()), 1) << a.name;
    std::istringstream text(std::string(a.bytes.begin(), a.bytes.end()));
    float dt, x, y, z, angleA, angleB, angleC;
    int key = 0;
    while (text >> dt >> x >> y >> z >> angleA >> angleB >> angleC) {
      ASSERT_LT(key, path.count) << a.name;
      EXPECT_NEAR(path.keys[key].b, angleB, 1e-3) << a.name << " key " << key;  // not a turn away
      ++key;
    }
    EXPECT_EQ(key, path.count) << a.name;
  }
  EXPECT_GE(paths, 6);
}

TEST_F(ContentArchive, EveryMemberReadsBackIdentical) {
  for (const content::Asset& a : generated().assets) EXPECT_TRUE(readMember(a.name) == a.bytes) << a.name;
}

TEST_F(ContentArchive, ColorMapsBrightenFromRowZeroToFullColourAtRow31) {
  for (const char* name : {"kestpic.cmp", "wormhole.cmp"}) {
    World world;
    loadColorMap(&world, name);
    ColorMap* map = world.findColorMap(name);
    ASSERT_NE(map, nullptr) << name;
    std::string paletteName = std::string(name).substr(0, std::string(name).find('.')) + ".bpl";
    Bytes pal = readMember(paletteName);
    ASSERT_EQ(pal.size(), 770u);
    auto brightness = [&](int i) { return pal[2 + 3 * i] + pal[3 + 3 * i] + pal[4 + 3 * i]; };
    long previous = -1;
    for (int row = 0; row < 32; ++row) {
      long total = 0;
      for (int c = 0; c < 256; ++c) total += brightness(map->table[row][c]);
      EXPECT_GT(total, previous) << name << " row " << row;
      previous = total;
    }
    for (int c = 0; c < 256; ++c) {
      EXPECT_LE(brightness(map->table[0][c]), 3 * 12) << name << " row 0 is near black";
      EXPECT_EQ(brightness(map->table[31][c]), brightness(c)) << name << " row 31 keeps colour " << c;
    }
  }
}

// A pale warm ramp beside a grey one: over the whole palette some dimmed warm shades land on
// the greys; held among their own run, every row keeps them there and row 31 is the shade.
TEST(ColorMapDesign, KeepAmongHoldsDimmedShadesOnTheGivenRuns) {
  using content::rgb;
  content::PaletteColors p;
  content::addRamp(p, {rgb(0, 0, 0)}, 1);
  content::addRamp(p, {rgb(0, 0, 0), rgb(200, 20, 120), rgb(255, 200, 60), rgb(255, 255, 220)}, 32);
  content::addRamp(p, {rgb(0, 0, 0), rgb(110, 118, 135), rgb(200, 205, 220)}, 32);
  content::padPalette(p);
  const Bytes whole = content::buildColorMap(p);
  auto onGrey = [](const Bytes& map) {
    int count = 0;
    for (int row = 0; row < 32; ++row)
      for (int c = 1; c <= 32; ++c) count += map[std::size_t(row * 256 + c)] > 32;
    return count;
  };
  ASSERT_GT(onGrey(whole), 0);
  Bytes held = whole;
  content::keepAmong(held, p, 1, 32, {{1, 32}});
  EXPECT_EQ(onGrey(held), 0);
  for (int row = 0; row < 32; ++row)
    for (int c = 0; c < 256; ++c) {
      const std::size_t i = std::size_t(row * 256 + c);
      if (c < 1 || c > 32) {
        EXPECT_EQ(held[i], whole[i]) << "row " << row << " entry " << c << " is not held";
      } else if (row == 31) {
        EXPECT_EQ(held[i], c) << "row 31 keeps entry " << c;
      } else if (row == 0) {
        EXPECT_EQ(held[i], 1) << "row 0 is the run's black";
      }
    }
}

// A teal ramp that starts well above black, beside a violet one close to the pure blues: as
// drawn, a run of blues lands on the teal's first entry and others on the violets; fitted, blue
// i lands on teal entry i, the violets stay as they were and the teal stays near its stops.
TEST(PaletteDesign, FittedRampTakesOnePureBlueEach) {
  using content::rgb;
  content::PaletteColors p;
  content::addRamp(p, {rgb(96, 96, 96)}, 1);
  content::addRamp(p, {rgb(6, 20, 34), rgb(42, 118, 166)}, 32);
  content::addRamp(p, {rgb(14, 8, 38), rgb(40, 30, 100)}, 16);
  auto landings = [](const content::PaletteColors& palette) {
    std::vector<int> out;
    for (int i = 0; i < 32; ++i) out.push_back(content::nearestEntry(palette, {0, 0, std::uint8_t(8 * i)}));
    return out;
  };
  std::vector<int> ordered(32);
  for (int i = 0; i < 32; ++i) ordered[std::size_t(i)] = 1 + i;
  ASSERT_NE(landings(p), ordered);
  content::PaletteColors fitted = p;
  content::fitPureBlueRamp(fitted, 1, 32, 8);
  EXPECT_EQ(landings(fitted), ordered);
  for (std::size_t e = 0; e < p.size(); ++e) {
    if (e >= 1 && e <= 32) {
      const int dr = fitted[e].r - p[e].r, dg = fitted[e].g - p[e].g, db = fitted[e].b - p[e].b;
      EXPECT_LE(dr * dr + dg * dg + db * db, 64 * 64) << "entry " << e << " strays from its stops";
    } else {
      EXPECT_EQ(fitted[e], p[e]) << "entry " << e << " is not the ramp's";
    }
  }
}

TEST_F(ContentArchive, WormholeMaterialsLoadWithPowerOfTwoTextures) {
  World world;
  loadMaterials(&world, "wormhole.mcf");
  for (const char* name : {"WORMHOLE1", "WORMHOLE2", "TUNNEL_CEILING", "TUNNEL_WALL", "TUNNEL_FLOOR"}) {
    Material* m = world.findMaterial(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->surfaceModel, kTextureSurface) << name;
    EXPECT_EQ(m->shadingModel, kGouraudShading) << name;
    ASSERT_NE(m->colorMap, nullptr) << name;
    ASSERT_NE(m->texture, nullptr) << name;
    auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(m->textureWidth) && powerOfTwo(m->textureHeight)) << name;
  }
  EXPECT_EQ(world.findMaterial("WORMHOLE1")->textureWidth, 64);
  EXPECT_EQ(world.findMaterial("WORMHOLE2")->textureHeight, 64);
}

}  // namespace
