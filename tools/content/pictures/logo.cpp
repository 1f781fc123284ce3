// The group emblem "kestpic": a gold kestrel across a steel crescent moon on an engine-turned
// plate, inside a gold rim engraved with the group's and the party's names. Every part carries
// fine engraving, so the intro's small glow blobs find something to show at every size. Dark at
// rest: its colour map fades every colour to black, and the glow lifts it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content_set.h"
#include "font_sheet.h"
#include "kestrel.h"
#include "noise.h"
#include "shading.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

PaletteColors logoPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  addRamp(p, {rgb(4, 3, 12), rgb(28, 20, 70), rgb(90, 60, 160), rgb(200, 170, 255)}, 64);    // plate violet
  addRamp(p, {rgb(6, 10, 22), rgb(50, 72, 118), rgb(140, 170, 215), rgb(240, 248, 255)}, 64);  // moon steel
  addRamp(p, {rgb(16, 8, 2), rgb(110, 52, 12), rgb(220, 150, 50), rgb(255, 240, 190)}, 64);    // kestrel gold
  addRamp(p, {rgb(0, 14, 18), rgb(20, 90, 110), rgb(120, 230, 230)}, 63);                      // teal enamel
  return p;
}

// Row r of the colour map shows each colour at 1 - (1 - r/31)^1.3 of its brightness: black at
// rest, and the outer part of a lone blob lights what lies under it. (A steeper curve floods the
// small picture, where the same hundred blobs overlap five times as much, too early.)
Bytes logoColorMap(const PaletteColors& palette) {
  Bytes map(32 * 256, 0);
  for (int row = 0; row < 32; ++row) {
    const float level = 1.0f - std::pow(1.0f - float(row) / 31.0f, 1.3f);
    for (int c = 0; c < int(palette.size()); ++c) {
      const Rgb8 e = palette[std::size_t(c)];
      map[std::size_t(row) * 256 + std::size_t(c)] = std::uint8_t(nearestEntry(
          palette, toRgb8(rgb(e.r, e.g, e.b) * level)));
    }
  }
  return map;
}

constexpr float birdX = -0.02f, birdY = -0.235f, birdScale = 0.235f, birdTurn = 0.42f;

// The bird's frame from display coordinates.
void birdFrame(float x, float y, float& bx, float& by) {
  float dx = (x - birdX) / birdScale, dy = -(y - birdY) / birdScale;
  float c = std::cos(birdTurn), s = std::sin(birdTurn);
  bx = dx * c - dy * s;
  by = dx * s + dy * c;
}

float birdDistance(float x, float y) {
  float bx, by;
  birdFrame(x, y, bx, by);
  return kestrel(bx, by).distance * birdScale;
}

// The crescent: the outer disc minus the inner one.
constexpr float moonX = -0.07f, moonY = -0.01f, moonR = 0.33f, cutX = 0.03f, cutY = -0.065f, cutR = 0.29f;
float moonDistance(float x, float y) {
  float outer = std::hypot(x - moonX, y - moonY) - moonR;
  float inner = cutR - std::hypot(x - cutX, y - cutY);
  return std::max(outer, inner);
}

// The rim: an outer and an inner gold ring with the lettered band of enamel between them.
constexpr float plateR = 0.384f, bandInner = 0.394f, bandOuter = 0.446f, rimOuter = 0.472f;
float ringsDistance(float x, float y) {
  float r = std::hypot(x, y);
  return std::min(std::max(r - rimOuter, bandOuter - r), std::max(r - bandInner, plateR - r));
}

// The lettering wound once round the band, upright along the top, read clockwise.
struct RimText {
  TextStrip strip;
  float coverage(float x, float y) const {
    const float r = std::hypot(x, y);
    if (r < bandInner || r > bandOuter) return 0;
    const float turn = (std::atan2(x, -y) + pi) / (2 * pi);  // 0..1 clockwise from the bottom
    const float sx = turn * float(strip.width), sy = (bandOuter - r) / (bandOuter - bandInner) * float(strip.height);
    const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
    const float fx = sx - float(ix), fy = sy - float(iy);
    auto at = [&](int i, int j) { return strip.at((i + strip.width) % strip.width, j); };
    return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) + (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
  }
};

// The band's text at a pixel size whose letters fill the band; repeated to go once round with
// letters about as wide as they were drawn.
RimText rimText(const std::string& fontFile) {
  const std::string once = "KESTRALUNE \xB7 DUNMORAL 96 \xB7 ";
  const TextStrip probe = rasteriseLine(fontFile, once, 64);
  const float around = 2 * pi * (bandInner + bandOuter) / 2 / (bandOuter - bandInner) * float(probe.height);
  const int repeats = std::max(1, int(std::lround(around / float(probe.width))));
  std::string text;
  for (int i = 0; i < repeats; ++i) text += once;
  return {rasteriseLine(fontFile, text, 64)};
}

Color logo(const RimText& lettering, float u, float v) {
  auto [x, y] = displayPoint(u, v);
  const float r = std::hypot(x, y), a = std::atan2(y, x);
  if (r > rimOuter + 0.01f) return {};
  Color c;
  // Engine-turned plate, quieter behind the centre where the name is written.
  // Rose-engine rings: each family waves 24 times round, the second half a wave behind, so
  // they cross in a basket weave.
  const float waveA = std::sin((r + 0.007f * std::sin(a * 24.0f)) * 260.0f);
  const float waveB = std::sin((r - 0.007f * std::sin(a * 24.0f)) * 260.0f);
  const float cut = smoothstep(0.75f, 0.97f, std::max(waveA, waveB));
  const float calm = 0.35f + 0.65f * smoothstep(0.03f, 0.10f, std::fabs(y) + std::max(0.0f, std::fabs(x) - 0.3f));
  c = mix(rgb(18, 13, 44), rgb(80, 58, 146), cut * calm * 0.7f);
  c = c * (0.7f + 0.3f * smoothstep(0.45f, 0.0f, r));

  // Stars engraved on the plate.
  const float stars[][3] = {{0.22f, 0.20f, 0.05f}, {0.30f, 0.08f, 0.03f}, {0.13f, 0.30f, 0.028f}, {-0.02f, 0.24f, 0.022f},
                            {0.31f, -0.12f, 0.025f}, {0.20f, -0.27f, 0.02f}, {-0.26f, 0.26f, 0.018f}};
  for (const auto& s : stars) c = c + rgb(210, 190, 255) * sparkle(x - s[0], y - s[1], s[2]);

  // The crescent: steel hatched along its curve, with craters rimmed in light.
  const float md = moonDistance(x, y);
  if (md < 0) {
    const float rr = std::hypot(x - moonX, y - moonY);
    const float hatch = 0.5f + 0.5f * std::sin(rr * 520.0f + 3.0f * std::sin(a * 7.0f));
    float crater = 1.0f;
    const float craters[][3] = {{-0.33f, 0.05f, 0.032f}, {-0.27f, -0.17f, 0.024f}, {-0.29f, 0.18f, 0.028f},
                                {-0.35f, -0.06f, 0.016f}, {-0.2f, 0.26f, 0.014f}, {-0.22f, -0.26f, 0.013f}};
    for (const auto& k : craters) {
      const float d = std::hypot(x - k[0], y - k[1]) / k[2];
      if (d < 1.15f) crater = std::min(crater, d < 1.0f ? 0.5f + 0.4f * d * d : 1.35f);
    }
    const float shade = emboss(moonDistance, x, y, 0.018f);
    const float light = 0.55f + 0.45f * smoothstep(0.0f, -0.08f, md);  // brighter toward the thick middle
    const Color steel = rgb(120, 150, 200) * (light * shade * crater * (0.8f + 0.2f * hatch));
    c = mix(c, steel, smoothstep(0.0f, -0.003f, md));
  }

  // Rings: gold, knurled on the outside, plain inside; between them the enamel with the raised
  // gold lettering, lit from the upper left.
  const float rd = ringsDistance(x, y);
  if (r > plateR - 0.004f) {
    if (r > bandInner && r < bandOuter) {
      const float e = 0.0025f;
      const float letter = lettering.coverage(x, y);
      const float relief = lettering.coverage(x - e, y - e) - lettering.coverage(x + e, y + e);
      const Color enamel = rgb(10, 52, 66) * (0.8f + 0.2f * std::sin(a * 200.0f));
      const Color gold = rgb(215, 150, 55) * std::clamp(0.85f + 0.9f * relief, 0.35f, 1.4f);
      c = mix(enamel, gold, letter);
    }
    if (rd < 0.003f) {
      const float knurl = r > bandOuter ? 0.78f + 0.22f * std::sin(a * 240.0f) : 1.0f;
      const Color gold = rgb(205, 142, 52) * (emboss(ringsDistance, x, y, 0.01f) * knurl);
      c = mix(c, gold, smoothstep(0.003f, -0.002f, rd));
    }
  }

  // The kestrel in front, gold, every feather engraved, a groove round it.
  float bx, by;
  birdFrame(x, y, bx, by);
  const KestrelSample k = kestrel(bx, by);
  const float d = k.distance * birdScale;
  if (d < 0.004f) {
    const float shade = emboss(birdDistance, x, y, 0.012f);
    const float groove = 1.0f - 0.5f * k.feather;
    Color tone = k.part == 1 ? rgb(220, 145, 48) : k.part == 2 ? rgb(195, 115, 42) : rgb(238, 178, 84);
    // Dark bars near the wing tips and the tail end, as the bird has them.
    if ((k.part == 1 && std::fabs(bx) > 0.72f) || (k.part == 2 && by < -0.6f)) tone = tone * 0.55f;
    const Color bird = tone * (shade * groove);
    const float outline = smoothstep(-0.0015f, -0.004f, d);
    c = mix(c * 0.4f, bird, outline);
  }
  return c;
}

}  // namespace

void addLogo(ContentSet& set, const std::string& fontFile) {
  PaletteColors palette = logoPalette();
  padPalette(palette);
  const RimText lettering = rimText(fontFile);
  addPicturePair(set, "kestpic.raw", "kestpics.raw", "kestpic.bpl", palette,
                 [&lettering](float u, float v) { return logo(lettering, u, v); }, 1.5f);
  set.add("kestpic.cmp", logoColorMap(palette));
}

}  // namespace content
