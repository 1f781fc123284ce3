// Ramps, nearest-colour search, quantising and colour-map generation.
#include "palette_design.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "gfx2d/palette.h"

namespace content {

void addRamp(PaletteColors& palette, std::initializer_list<Color> stops, int count) {
  std::vector<Color> s(stops);
  // A lone stop is doubled so that the blend below always has a second colour to read; the ramp is
  // then one flat shade.
  if (s.size() == 1) s.push_back(s[0]);
  for (int i = 0; i < count; ++i) {
    // The position runs from 0 to the number of stops minus 1. With 5 stops and 32 entries, the
    // last entry has t = 4, which the next line holds to segment 3, so the blend weight becomes 1
    // and the entry lands exactly on the last stop.
    float t = count > 1 ? float(i) / float(count - 1) * float(s.size() - 1) : 0.0f;
    int k = std::min(int(t), int(s.size()) - 2);
    palette.push_back(toRgb8(mix(s[k], s[k + 1], t - float(k))));
  }
}

void fitPureBlueRamp(PaletteColors& palette, int first, int count, int step) {
  // Squared distance from a colour to blue i, (0, 0, step * i), in whole numbers so that
  // comparisons are exact.
  auto toBlue = [&](int r, int g, int b, int i) { return r * r + g * g + (b - step * i) * (b - step * i); };
  auto entryToBlue = [&](int e, int i) {
    const Rgb8 c = palette[std::size_t(e)];
    return toBlue(c.r, c.g, c.b, i);
  };
  for (int k = 0; k < count; ++k) {
    // Blue k must come nearer to the new entry than to every other one but the ramp's later
    // entries, fitted after it; each blue before it must keep its own entry.
    int rival = 1 << 30;
    for (int e = 0; e < int(palette.size()); ++e)
      if (e < first + k || e >= first + count) rival = std::min(rival, entryToBlue(e, k));
    const Rgb8 want = palette[std::size_t(first + k)];
    int best = -1;
    Rgb8 chosen{};
    // The search cube around the wanted colour doubles only while nothing fits; at reach 256,
    // clipped to 0..255, it spans every colour.
    for (int reach = 8; best < 0 && reach <= 256; reach *= 2)
      for (int r = std::max(0, want.r - reach); r <= std::min(255, want.r + reach); ++r)
        for (int g = std::max(0, want.g - reach); g <= std::min(255, want.g + reach); ++g)
          for (int b = std::max(0, want.b - reach); b <= std::min(255, want.b + reach); ++b) {
            const int off = (r - want.r) * (r - want.r) + (g - want.g) * (g - want.g) + (b - want.b) * (b - want.b);
            // Cheap tests come before the loop over earlier blues. A colour that only equals the
            // rival's distance is refused, because a tie could go to the other entry.
            if ((best >= 0 && off >= best) || toBlue(r, g, b, k) >= rival) continue;
            bool keeps = true;
            // Entry j must stay strictly nearer to blue j than the candidate is, or fitting this
            // entry would undo an earlier one.
            for (int j = 0; j < k && keeps; ++j) keeps = entryToBlue(first + j, j) < toBlue(r, g, b, j);
            if (keeps) best = off, chosen = Rgb8{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
          }
    if (best < 0) throw std::runtime_error("no colour fits a pure blue ramp");
    // Stored before the next round, where this entry counts among the rivals of the following
    // blue.
    palette[std::size_t(first + k)] = chosen;
  }
}

void padPalette(PaletteColors& palette) {
  // Checked before the resize, which would otherwise silently cut off the surplus entries.
  if (palette.size() > 256) throw std::runtime_error("palette has more than 256 entries");
  palette.resize(256, Rgb8{0, 0, 0});
}

namespace {

// The demo's own palette record, so that pictures are matched exactly as the demo matches.
std::unique_ptr<Palette> toPalette(const PaletteColors& colours) {
  auto p = std::make_unique<Palette>(int(colours.size()));
  for (int i = 0; i < int(colours.size()); ++i) *p->entry(i) = RGB{colours[i].r, colours[i].g, colours[i].b};
  return p;
}

int nearestIn(const std::unique_ptr<Palette>& p, Rgb8 c) { return p->nearest(RGB{c.r, c.g, c.b}); }

// A colour moved toward `target` by (31 - row) / 31, as a colour map's row holds it.
Rgb8 towardRow(Rgb8 e, Rgb8 target, int row) {
  // Whole-number division drops the fraction: 200 toward 0 at row 15 gives 3000 / 31 = 96. Row 31
  // returns the colour itself and row 0 the target.
  auto towards = [&](int v, int t) { return std::uint8_t(t + (v - t) * row / 31); };
  return {towards(e.r, target.r), towards(e.g, target.g), towards(e.b, target.b)};
}

}  // namespace

// Builds a palette record on every call, so loops over many colours convert once and call
// nearestIn instead.
int nearestEntry(const PaletteColors& palette, Rgb8 colour) { return nearestIn(toPalette(palette), colour); }

IndexedImage quantize(const ColorImage& image, const PaletteColors& palette, float dither) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  auto p = toPalette(palette);
  std::map<int, std::uint8_t> cache;  // many pixels share a colour; the search is the cost
  IndexedImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Centres the sixteen thresholds on zero, from -15/32 to 15/32, so that dithering leaves the
      // average brightness alone; a dither of 6 shifts a channel by at most about 2.8 of 255.
      float d = (float(bayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
      Color c = image.at(x, y) + Color{1, 1, 1} * (d * dither / 255.0f);
      Rgb8 q = toRgb8(c);
      // Keyed on the rounded colour after dithering; eight bits per channel keep different colours
      // apart.
      int key = q.r << 16 | q.g << 8 | q.b;
      auto it = cache.find(key);
      if (it == cache.end()) it = cache.emplace(key, std::uint8_t(nearestIn(p, q))).first;
      out.at(x, y) = it->second;
    }
  return out;
}

std::vector<std::uint8_t> buildColorMap(const PaletteColors& palette, Rgb8 target) {
  auto p = toPalette(palette);
  // Columns past the end of a shorter palette stay at entry 0.
  std::vector<std::uint8_t> table(32 * 256, 0);
  for (int row = 0; row < 32; ++row)
    for (int c = 0; c < 256 && c < int(palette.size()); ++c)
      table[row * 256 + c] = std::uint8_t(nearestIn(p, towardRow(palette[c], target, row)));
  return table;
}

void keepAmong(std::vector<std::uint8_t>& map, const PaletteColors& palette, int first, int count,
               std::initializer_list<EntryRange> among) {
  PaletteColors allowed;
  std::vector<int> index;
  for (EntryRange r : among)
    for (int c = r.first; c < r.first + r.count; ++c) {
      // Both lists grow together, so a position found in the small palette leads back to its real
      // entry: with runs {32, 4} and {96, 2}, position 4 is entry 96.
      allowed.push_back(palette[std::size_t(c)]);
      index.push_back(c);
    }
  auto p = toPalette(allowed);
  for (int row = 0; row < 32; ++row)
    for (int c = first; c < first + count; ++c)
      map[std::size_t(row) * 256 + std::size_t(c)] =
          std::uint8_t(index[std::size_t(nearestIn(p, towardRow(palette[std::size_t(c)], {0, 0, 0}, row)))]);
}

void keepLit(std::vector<std::uint8_t>& map, const PaletteColors& palette, int first, int count, float floor) {
  auto p = toPalette(palette);
  for (int row = 0; row < 32; ++row) {
    // With a floor of 0.8, rows 0 to 24 all hold 0.8 and row 25 (25/31, about 0.81) is the first
    // to follow its own brightness. This overwrites what the map held for these entries, so it
    // runs after buildColorMap.
    const float keep = std::max(float(row) / 31.0f, floor);
    for (int c = first; c < first + count; ++c) {
      const Rgb8 e = palette[std::size_t(c)];
      const Color lit = Color{e.r / 255.0f, e.g / 255.0f, e.b / 255.0f} * keep;
      map[std::size_t(row) * 256 + std::size_t(c)] = std::uint8_t(nearestIn(p, toRgb8(lit)));
    }
  }
}

}  // namespace content
