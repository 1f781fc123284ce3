// The group emblem "kestpic": a kestrel across a crescent moon on an engraved medallion.
// Dark at rest: its colour map fades every colour to black, and the intro's glow lifts it.
#include <cmath>

#include "content_set.h"
#include "kestrel.h"
#include "noise.h"
#include "shading.h"

namespace content {

namespace {

PaletteColors logoPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  addRamp(p, {rgb(4, 3, 12), rgb(28, 20, 70), rgb(90, 60, 160), rgb(200, 170, 255)}, 64);    // plate violet
  addRamp(p, {rgb(6, 10, 22), rgb(50, 72, 118), rgb(140, 170, 215), rgb(240, 248, 255)}, 64);  // moon steel
  addRamp(p, {rgb(16, 8, 2), rgb(110, 52, 12), rgb(220, 150, 50), rgb(255, 240, 190)}, 64);    // kestrel gold
  addRamp(p, {rgb(0, 14, 18), rgb(20, 90, 110), rgb(120, 230, 230)}, 63);                      // teal accents
  return p;
}

constexpr float birdX = -0.02f, birdY = -0.22f, birdScale = 0.29f, birdTurn = 0.42f;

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
constexpr float moonX = -0.09f, moonY = -0.02f, moonR = 0.385f, cutX = 0.03f, cutY = -0.075f, cutR = 0.34f;
float moonDistance(float x, float y) {
  float outer = std::hypot(x - moonX, y - moonY) - moonR;
  float inner = cutR - std::hypot(x - cutX, y - cutY);
  return std::max(outer, inner);
}

constexpr float rimInner = 0.440f, rimOuter = 0.472f;
float rimDistance(float x, float y) {
  float r = std::hypot(x, y);
  return std::max(r - rimOuter, rimInner - r);
}

Color logo(float u, float v) {
  auto [x, y] = displayPoint(u, v);
  float r = std::hypot(x, y);
  if (r > rimOuter + 0.01f) return {};
  Color c;
  // Engraved plate: guilloche waves, quieter behind the centre where the name is written.
  float a = std::atan2(y, x);
  float wave = std::sin(a * 36.0f + std::sin(r * 38.0f) * 2.2f) * std::sin(r * 150.0f + std::sin(a * 12.0f));
  float line = smoothstep(0.55f, 0.95f, std::fabs(wave));
  float calm = 0.35f + 0.65f * smoothstep(0.03f, 0.10f, std::fabs(y) + std::max(0.0f, std::fabs(x) - 0.3f));
  c = mix(rgb(16, 12, 40), rgb(70, 50, 130), line * calm * smoothstep(rimInner, rimInner - 0.05f, r) * 0.8f);
  c = c * (0.75f + 0.25f * smoothstep(0.5f, 0.0f, r));

  // Stars engraved on the plate.
  const float stars[][3] = {{0.25f, 0.22f, 0.05f}, {0.33f, 0.10f, 0.03f}, {0.15f, 0.33f, 0.028f}, {-0.02f, 0.25f, 0.022f}, {0.36f, -0.12f, 0.025f}};
  for (const auto& s : stars) c = c + rgb(210, 190, 255) * sparkle(x - s[0], y - s[1], s[2]);

  // The crescent: steel engraved with lines following its curve, and a few craters.
  float md = moonDistance(x, y);
  if (md < 0) {
    float rr = std::hypot(x - moonX, y - moonY);
    float hatch = 0.5f + 0.5f * std::sin(rr * 420.0f);
    float crater = 1.0f;
    const float craters[][3] = {{-0.38f, 0.05f, 0.035f}, {-0.31f, -0.20f, 0.025f}, {-0.33f, 0.20f, 0.03f}, {-0.40f, -0.07f, 0.018f}};
    for (const auto& k : craters) {
      float d = std::hypot(x - k[0], y - k[1]) / k[2];
      if (d < 1.0f) crater = std::min(crater, 0.55f + 0.45f * d * d + (d > 0.8f ? 0.5f : 0.0f));
    }
    float shade = emboss(moonDistance, x, y, 0.02f);
    float light = 0.55f + 0.45f * smoothstep(0.0f, -0.09f, md);  // brighter toward the thick middle
    Color steel = rgb(120, 150, 200) * (light * shade * crater * (0.82f + 0.18f * hatch));
    c = mix(c, steel, smoothstep(0.0f, -0.003f, md));
  }

  // Rim: a gold ring with notches.
  float rd = rimDistance(x, y);
  if (rd < 0.003f) {
    float notch = 0.8f + 0.2f * std::sin(a * 120.0f);
    Color gold = rgb(200, 140, 50) * (emboss(rimDistance, x, y, 0.012f) * notch);
    c = mix(c, gold, smoothstep(0.003f, -0.002f, rd));
  }

  // The kestrel in front, gold, feathers engraved, the mask marking on its face.
  float bx, by;
  birdFrame(x, y, bx, by);
  KestrelSample k = kestrel(bx, by);
  float d = k.distance * birdScale;
  if (d < 0.004f) {
    float shade = emboss(birdDistance, x, y, 0.012f);
    float groove = 0.78f + 0.22f * k.feather;
    Color tone = k.part == 1 ? rgb(215, 140, 45) : k.part == 2 ? rgb(190, 110, 40) : rgb(235, 175, 80);
    // Dark bars near the wing tips and the tail end, as the bird has them.
    if ((k.part == 1 && std::fabs(bx) > 0.72f) || (k.part == 2 && by < -0.66f)) tone = tone * 0.55f;
    Color bird = tone * (shade * groove);
    // Outline groove so the bird stands off the moon behind it.
    float outline = smoothstep(-0.0015f, -0.004f, d);
    c = mix(c * 0.4f, bird, outline);
  }
  return c;
}

}  // namespace

void addLogo(ContentSet& set) {
  PaletteColors palette = logoPalette();
  padPalette(palette);
  addPicturePair(set, "kestpic.raw", "kestpics.raw", "kestpic.bpl", palette, logo, 6.0f);
  set.add("kestpic.cmp", buildColorMap(palette));
}

}  // namespace content
