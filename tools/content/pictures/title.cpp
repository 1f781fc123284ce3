// The title picture "vantopic": a planet rising at the bottom, its atmosphere glowing where
// the sun breaks over the limb; the middle third stays open sky for the name.
#include <algorithm>
#include <cmath>

#include "content_set.h"
#include "noise.h"
#include "shading.h"
#include "starfield.h"

namespace content {

namespace {

PaletteColors titlePalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0), rgb(8, 6, 24), rgb(40, 24, 80), rgb(120, 80, 190), rgb(230, 215, 255)}, 48);  // sky violet
  addRamp(p, {rgb(0, 4, 10), rgb(6, 30, 60), rgb(20, 90, 130), rgb(70, 190, 220), rgb(210, 250, 255)}, 56);  // ocean teal
  addRamp(p, {rgb(0, 8, 30), rgb(30, 80, 200), rgb(120, 190, 255), rgb(240, 250, 255)}, 48);      // atmosphere
  addRamp(p, {rgb(40, 8, 0), rgb(180, 60, 10), rgb(255, 150, 40), rgb(255, 230, 150), rgb(255, 255, 255)}, 48);  // sun
  addRamp(p, {rgb(20, 10, 30), rgb(110, 60, 120), rgb(210, 160, 190)}, 32);  // ringed planet
  addRamp(p, {rgb(110, 112, 132), rgb(255, 255, 255)}, 24);  // chrome: the name whitens onto it
  return p;
}

constexpr float planetX = 0.0f, planetY = 1.28f, planetR = 1.08f;
constexpr float sunX = 0.26f;

Color title(float u, float v) {
  auto [x, y] = displayPoint(u, v);
  // Sky: near black with a violet haze and stars.
  Color c = rgb(4, 3, 14) + rgb(30, 16, 60) * (0.5f * fractalNoise(x * 3 + 7, y * 3, 5, 41));
  float stars = starField(x, y, 0.025f, 0.55f, 7);
  c = c + rgb(220, 225, 255) * std::min(1.0f, stars);

  // A small ringed planet high on the left.
  float px = x + 0.42f, py = y + 0.30f;
  float pr = std::hypot(px, py);
  float ringR = std::hypot(px * 0.95f + py * 0.3f, (py * 0.95f - px * 0.3f) * 4.2f);
  bool ringFront = (py * 0.95f - px * 0.3f) > 0;
  auto ring = [&] { return smoothstep(0.02f, 0.0f, std::fabs(ringR - 0.105f)) * 0.8f + smoothstep(0.008f, 0.0f, std::fabs(ringR - 0.125f)) * 0.5f; };
  if (!ringFront) c = mix(c, rgb(200, 150, 190), ring());
  if (pr < 0.062f) {
    float lit = clamp01(0.3f + (px * 0.6f - py * 0.8f) / 0.062f * 0.7f);
    float bands = 0.8f + 0.2f * std::sin(py * 160.0f + std::sin(px * 40.0f));
    c = mix(c, rgb(200, 140, 180) * (lit * bands), smoothstep(0.062f, 0.058f, pr));
  }
  if (ringFront) c = mix(c, rgb(210, 160, 200), ring());

  // The planet: dark night side, a lit crescent along the top limb, cloud bands.
  float dx = x - planetX, dy = y - planetY;
  float r = std::hypot(dx, dy);
  float limb = r - planetR;  // negative inside
  float towardSun = std::exp(-std::pow((x - sunX) / 0.45f, 2.0f));
  if (limb < 0) {
    float depth = -limb;
    float clouds = fractalNoise(x * 6.0f, (y - 0.2f) * 22.0f, 6, 77);
    float land = smoothstep(0.5f, 0.56f, fractalNoise(x * 4.0f + 3, y * 10.0f, 5, 19));
    Color surface = mix(rgb(20, 80, 120), rgb(60, 110, 70), land * 0.6f);
    surface = mix(surface, rgb(110, 205, 235), smoothstep(0.5f, 0.75f, clouds));
    float dayside = std::exp(-depth / (0.03f + 0.09f * towardSun)) * (0.35f + 0.65f * towardSun);
    c = surface * (dayside * 1.1f + 0.05f) + rgb(4, 10, 24) * (1 - dayside);
    c = c + rgb(60, 150, 255) * (std::exp(-depth / 0.008f) * 0.7f);  // thin bright rim
  } else {
    // Atmosphere above the limb, blue, warming to orange near the sun.
    float haze = std::exp(-limb / 0.035f);
    Color air = mix(rgb(60, 130, 255), rgb(255, 140, 50), towardSun * std::exp(-limb / 0.02f));
    c = c + air * (haze * (0.35f + 0.9f * towardSun));
  }
  // The sun just over the limb: core, halo, a horizontal streak and ghosts along a line.
  float sx = x - sunX, sy = y - (planetY - std::sqrt(planetR * planetR - sunX * sunX) - 0.006f);
  float sr = std::hypot(sx, sy);
  c = c + rgb(255, 250, 230) * std::exp(-sr * sr / 0.00018f);
  c = c + rgb(255, 200, 150) * (0.45f * std::exp(-sr * sr / 0.0006f));
  // The streak is faint over the disc: warm over the teal sea it would mix to a flat grey.
  const float overDisc = limb < 0 ? 0.25f : 1.0f;
  c = c + rgb(255, 200, 140) * (0.55f * overDisc * std::exp(-sy * sy / 0.00004f) * std::exp(-std::fabs(sx) / 0.35f));
  return c;
}

}  // namespace

void addTitle(ContentSet& set) {
  PaletteColors palette = titlePalette();
  padPalette(palette);
  addPicturePair(set, "vantopic.raw", "vantopcs.raw", "vantopic.bpl", palette,
                 [](float u, float v) { return title(u, v) * edgeFade(u, v, 0.05f); }, 0.0f);
}

}  // namespace content
