// The closing pictures: "endscr", the kestrel at dawn over water, and "credit", the same sea
// later at night, darker and quiet, behind the credits.
#include <algorithm>
#include <cmath>

#include "content_set.h"
#include "kestrel.h"
#include "noise.h"
#include "shading.h"
#include "starfield.h"

namespace content {

namespace {

constexpr float horizon = 0.13f;

PaletteColors dawnPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0), rgb(14, 8, 34), rgb(50, 24, 80), rgb(130, 50, 120), rgb(230, 90, 110)}, 72);  // sky
  addRamp(p, {rgb(0, 0, 0), rgb(90, 26, 24), rgb(200, 70, 40), rgb(255, 150, 50), rgb(255, 220, 130), rgb(255, 255, 240)}, 72);  // sunrise
  addRamp(p, {rgb(0, 0, 0), rgb(10, 14, 36), rgb(36, 40, 90), rgb(110, 80, 140)}, 56);  // water
  addRamp(p, {rgb(0, 0, 0), rgb(20, 8, 22), rgb(60, 26, 40)}, 24);                      // silhouettes
  addRamp(p, {rgb(0, 0, 0), rgb(110, 40, 56), rgb(230, 90, 110)}, 32);  // the horizon's pinks, down to black at the edges
  return p;
}

PaletteColors nightPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0), rgb(4, 6, 18), rgb(14, 20, 50), rgb(40, 50, 100)}, 96);  // sky
  addRamp(p, {rgb(0, 0, 0), rgb(8, 14, 30), rgb(30, 50, 80), rgb(120, 140, 170)}, 96);  // water
  addRamp(p, {rgb(40, 44, 60), rgb(150, 160, 190), rgb(235, 240, 255)}, 64);            // moon and stars
  return p;
}

// A low headland on the right of the horizon, at dawn and at night.
bool onHeadland(float x, float y) {
  return x > 0.18f && y > horizon - 0.03f * smoothstep(0.2f, 0.45f, x) -
                              0.02f * fractalNoise(x * 12, 0, 3, 5) * smoothstep(0.15f, 0.3f, x);
}

Color dawnSky(float x, float y) {
  float t = clamp01((y + 0.5f) / (horizon + 0.5f));  // 0 at the top, 1 at the horizon
  Color c = mix(rgb(14, 8, 40), rgb(90, 30, 100), smoothstep(0.0f, 0.6f, t));
  c = mix(c, rgb(230, 90, 90), smoothstep(0.45f, 0.9f, t));
  c = mix(c, rgb(255, 170, 70), smoothstep(0.8f, 1.0f, t));
  // Thin cloud strata lit from below.
  float strata = fractalNoise(x * 2.5f, y * 26.0f, 5, 303);
  float cloud = smoothstep(0.52f, 0.72f, strata) * smoothstep(-0.5f, -0.05f, y) * smoothstep(horizon, 0.0f, y);
  Color lit = mix(rgb(120, 40, 90), rgb(255, 160, 90), smoothstep(-0.3f, horizon, y));
  c = mix(c, lit, cloud * 0.8f);
  // The sun half risen, with its halo.
  float sx = x + 0.12f, sy = y - horizon;
  float sr = std::hypot(sx, sy);
  c = c + rgb(255, 150, 60) * (0.7f * std::exp(-sr / 0.12f));
  if (sr < 0.075f) c = mix(c, rgb(255, 245, 210), smoothstep(0.075f, 0.07f, sr));
  return c;
}

Color dawn(float u, float v) {
  auto [x, y] = displayPoint(u, v);
  Color c;
  if (y < horizon) {
    c = dawnSky(x, y);
    if (onHeadland(x, y)) c = rgb(26, 10, 26);
  } else {
    // Water: the sky mirrored and darkened, broken into ripples that shrink toward the horizon.
    float depth = (y - horizon) / (0.5f - horizon);
    float ripple = fractalNoise(x * (6.0f / (depth + 0.05f)) * 0.3f, (y - horizon) * 120.0f / (depth + 0.2f), 4, 11);
    float mirrorY = horizon - (y - horizon) * 1.6f - (ripple - 0.5f) * 0.05f;
    c = dawnSky(x, std::max(-0.5f, mirrorY)) * (0.55f - 0.25f * depth);
    // Glitter of the sun on the water below it.
    float column = std::exp(-std::pow((x + 0.12f) / (0.05f + 0.12f * depth), 2.0f));
    float glint = smoothstep(0.55f, 0.75f, ripple);
    c = c + rgb(255, 190, 110) * (column * glint * (1.0f - 0.6f * depth));
    c = c * (1.0f - 0.5f * depth);
  }
  // The kestrel high on the right, dark against the sky, its rim caught by the sun.
  const float bx0 = 0.26f, by0 = -0.22f, scale = 0.16f, turn = -0.35f;
  float dx = (x - bx0) / scale, dy = -(y - by0) / scale;
  float cs = std::cos(turn), sn = std::sin(turn);
  float kx = dx * cs - dy * sn, ky = dx * sn + dy * cs;
  KestrelSample k = kestrel(kx, ky);
  float d = k.distance * scale;
  if (d < 0.003f) {
    float body = smoothstep(0.002f, -0.002f, d);
    float rim = smoothstep(-0.004f, -0.001f, d) * clamp01(-(x - bx0 + 0.3f) * 2.0f + 0.8f);
    Color bird = rgb(30, 12, 30) + rgb(255, 150, 80) * (rim * 0.6f);
    c = mix(c, bird, body);
  }
  return c;
}

Color night(float u, float v) {
  auto [x, y] = displayPoint(u, v);
  Color c;
  // High in the corner, clear of the credits' first line, which on the small screen's
  // four-line pages reaches up to y = -0.33.
  const float moonX = -0.5f, moonY = -0.35f;
  // The Milky Way rises from the horizon on the right toward the top, away from the moon and
  // the middle where the credits stand: a faint mottled band, dense with small stars.
  auto milkyWay = [](float sx, float sy) {
    const float across = (sx - 0.62f) * 0.85f - (sy - horizon) * 0.53f;  // from the band's spine
    const float mottle = fractalNoise(sx * 7, sy * 7, 4, 71);
    return std::exp(-(across / 0.1f) * (across / 0.1f)) * (0.45f + 0.55f * smoothstep(0.35f, 0.75f, mottle)) *
           smoothstep(horizon, 0.0f, sy);
  };
  auto sky = [&](float sx, float sy) {
    float t = clamp01((sy + 0.5f) / (horizon + 0.5f));
    Color s = mix(rgb(2, 3, 12), rgb(18, 24, 58), t * t);
    s = s + rgb(60, 70, 120) * (0.35f * std::exp(-std::hypot(sx - moonX, sy - moonY) / 0.18f));
    s = s + rgb(34, 38, 72) * milkyWay(sx, sy);
    // Thin strata near the horizon, caught by the moon on their undersides.
    const float strata = fractalNoise(sx * 2.5f, sy * 30.0f, 5, 313);
    const float cloud = smoothstep(0.55f, 0.75f, strata) * smoothstep(-0.2f, 0.02f, sy) * smoothstep(horizon, 0.06f, sy);
    return mix(s, rgb(34, 40, 78), cloud * 0.7f);
  };
  if (y < horizon) {
    const float stars = starField(x, y, 0.03f, 0.35f, 61) + 0.7f * milkyWay(x, y) * starField(x, y, 0.012f, 0.6f, 67);
    c = sky(x, y) + rgb(200, 210, 240) * std::min(0.8f, stars * smoothstep(horizon, -0.1f, y));
    float md = std::hypot(x - moonX, y - moonY);
    float cut = std::hypot(x - moonX - 0.022f, y - moonY + 0.012f);
    if (md < 0.05f && cut > 0.046f) c = mix(c, rgb(225, 230, 250), smoothstep(0.05f, 0.047f, md) * smoothstep(0.046f, 0.049f, cut));
    if (onHeadland(x, y)) c = rgb(3, 4, 10);
  } else {
    // The glade of the moon: fine glints in a path that widens toward the shore.
    float depth = (y - horizon) / (0.5f - horizon);
    float ripple = fractalNoise(x * (3.0f / (depth + 0.05f)), (y - horizon) * 160.0f / (depth + 0.2f), 4, 12);
    c = sky(x, horizon - (y - horizon)) * (0.7f - 0.3f * depth);
    float column = std::exp(-std::pow((x - moonX) / (0.04f + 0.12f * depth), 2.0f));
    c = c + rgb(150, 165, 210) * (column * smoothstep(0.52f, 0.75f, ripple) * (0.6f - 0.25f * depth));
  }
  return c;
}

}  // namespace

void addEndScreens(ContentSet& set) {
  PaletteColors dawnColours = dawnPalette(), nightColours = nightPalette();
  padPalette(dawnColours);
  padPalette(nightColours);
  // Both end in black at their edges: on the largest screen they sit inside black borders.
  auto framed = [](Color (*picture)(float, float)) {
    return [picture](float u, float v) { return picture(u, v) * edgeFade(u, v, 0.1f); };
  };
  addPicturePair(set, "endscr.raw", "endscrs.raw", "endscr.bpl", dawnColours, framed(dawn), 2.0f);
  addPicturePair(set, "credit.raw", "credits.raw", "credit.bpl", nightColours, framed(night), 2.0f);
}

}  // namespace content
