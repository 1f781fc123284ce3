// Wormhole and tunnel materials: two plasma textures that tile every 64 texels, the corridor's
// panels, walls and grating, one palette "wormhole.bpl" and one colour map "wormhole.cmp".
//
// The corridor is seen with its y axis pointing down the screen, so the side the scene calls
// TUNNEL_FLOOR (y = -100) is overhead and carries the light panels, and TUNNEL_CEILING
// (y = +100) lies underfoot and carries the grating. Corridor textures are 128 texels across
// one side of the square (u) and 64 along the corridor (v), i.e. two rings.
#include <cmath>
#include <functional>

#include "content_set.h"
#include "noise.h"
#include "scene_files.h"

namespace content {

namespace {

constexpr int plasmaBlue = 1, plasmaHot = 65, steel = 129, panel = 177, hazard = 209, rust = 241;

PaletteColors wormholePalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  addRamp(p, {rgb(0, 0, 0), rgb(10, 10, 60), rgb(60, 40, 200), rgb(150, 90, 255), rgb(220, 200, 255), rgb(255, 255, 255)}, 64);
  addRamp(p, {rgb(0, 0, 0), rgb(60, 0, 40), rgb(200, 20, 120), rgb(255, 100, 40), rgb(255, 200, 60), rgb(255, 255, 220)}, 64);
  addRamp(p, {rgb(0, 0, 0), rgb(40, 44, 56), rgb(110, 118, 135), rgb(200, 205, 220), rgb(245, 248, 255)}, 48);
  addRamp(p, {rgb(0, 0, 0), rgb(40, 80, 90), rgb(150, 230, 240), rgb(255, 255, 255)}, 32);
  addRamp(p, {rgb(0, 0, 0), rgb(90, 60, 0), rgb(240, 180, 20), rgb(255, 240, 150)}, 32);
  addRamp(p, {rgb(0, 0, 0), rgb(90, 20, 10), rgb(200, 60, 30)}, 15);
  static_assert(rust + 15 == 256);
  return p;
}

// A texture from a function of (u, v) in texels giving a ramp position 0..1 and a ramp.
IndexedImage texture(int width, int height, const std::function<std::pair<int, float>(float, float)>& f) {
  IndexedImage image(width, height);
  const int sizes[] = {1, 64, 64, 48, 32, 32, 15};
  const int bases[] = {0, plasmaBlue, plasmaHot, steel, panel, hazard, rust};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto [ramp, t] = f(x + 0.5f, y + 0.5f);
      int k = 0;
      while (k < 6 && bases[k] != ramp) ++k;
      image.at(x, y) = std::uint8_t(ramp + std::lround(clamp01(t) * float(sizes[k] - 1)));
    }
  return image;
}

// Swirling blue-violet plasma; periodic over 64 texels.
std::pair<int, float> plasmaCool(float u, float v) {
  float x = u / 16.0f, y = v / 16.0f;  // four noise cells per tile
  float w = fractalNoise(x, y, 4, 501, 4);
  float s = std::sin((u / 64.0f + w * 1.6f) * 2.0f * 3.14159265f) * 0.5f + 0.5f;
  float n = fractalNoise(x + w * 2, y - w, 4, 503, 4);
  return {plasmaBlue, 0.15f + 0.75f * (s * 0.55f + n * 0.55f - 0.1f)};
}

// Hot magenta-orange filaments.
std::pair<int, float> plasmaHotTexture(float u, float v) {
  float x = u / 16.0f, y = v / 16.0f;
  float w = fractalNoise(x, y, 3, 601, 4);
  float n = fractalNoise(x + w * 1.5f, y + w, 5, 607, 4);
  float ridge = 1.0f - std::fabs(n * 2.0f - 1.0f);
  return {plasmaHot, 0.1f + 0.9f * std::pow(ridge, 2.2f)};
}

// The corridor textures take `across` (0..128 over one side) and `along` (0..64).
std::pair<int, float> wallPlate(float across, float along) {
  float a = std::fabs(across - 64.0f);  // symmetric: the two walls run opposite ways
  // Conduits: two pipes each side of the middle, with brackets.
  for (float centre : {10.0f, 22.0f}) {
    float d = std::fabs(a - centre);
    if (d < 4.5f) {
      bool bracket = std::fmod(along + 64.0f, 32.0f) < 3.0f;
      float round = std::sqrt(1.0f - (d / 4.5f) * (d / 4.5f));
      return {bracket ? steel : rust, bracket ? 0.55f * round + 0.2f : 0.25f + 0.75f * round};
    }
  }
  // Plates with seams, rivets along them, brushed grain.
  float seamAcross = std::fabs(a - 44.0f), seamAlong = std::min(along, 64.0f - along);
  if (seamAcross < 1.0f || seamAlong < 1.0f || a > 62.0f) return {steel, 0.12f};
  float rivet = 1e9f;
  for (float ra : {40.5f, 47.5f}) rivet = std::min(rivet, std::hypot(a - ra, std::fmod(along, 8.0f) - 4.0f));
  for (float rl : {3.5f, 60.5f})
    if (a < 40.0f || a > 48.0f) rivet = std::min(rivet, std::hypot(std::fmod(a, 8.0f) - 4.0f, along - rl));
  if (rivet < 1.6f) return {steel, 0.95f - rivet * 0.25f};
  float grain = fractalNoise(across / 4.0f, along / 32.0f, 3, 701, 32);
  float panelShade = a > 44.0f ? 0.62f : 0.5f;
  return {steel, panelShade + 0.12f * (grain - 0.5f)};
}

std::pair<int, float> lightPanel(float across, float along) {
  float a = std::fabs(across - 64.0f), l = std::fabs(along - 32.0f);
  if (a < 30.0f && l < 26.0f) {  // the diffuser, brightest in its middle
    float glowing = 0.75f + 0.25f * std::cos(a / 30.0f * 1.5f) * std::cos(l / 26.0f * 1.5f);
    float slats = std::fmod(along, 6.0f) < 1.0f ? 0.85f : 1.0f;
    return {panel, glowing * slats};
  }
  if (a < 33.0f && l < 29.0f) return {steel, 0.85f};  // frame
  if (a > 44.0f && a < 58.0f && std::fmod(along, 8.0f) < 4.0f) return {steel, 0.15f};  // vents
  return {steel, 0.4f + 0.06f * fractalNoise(across / 8.0f, along / 8.0f, 2, 809, 16)};
}

std::pair<int, float> grating(float across, float along) {
  float a = std::fabs(across - 64.0f);
  if (a > 50.0f) {  // hazard stripes along both edges
    bool stripe = std::fmod(along + across * (across < 64.0f ? 1.0f : -1.0f) + 256.0f, 16.0f) < 8.0f;
    if (a > 62.0f) return {steel, 0.2f};
    return stripe ? std::pair{hazard, 0.8f} : std::pair{steel, 0.12f};
  }
  float gx = std::fmod(across, 8.0f), gy = std::fmod(along, 8.0f);
  bool hole = gx > 2.0f && gy > 2.0f;
  if (hole) return {steel, 0.05f + 0.05f * (gx + gy) / 16.0f};
  return {steel, 0.55f + (gx < 1.0f || gy < 1.0f ? 0.2f : 0.0f)};
}

}  // namespace

void addWormhole(ContentSet& set) {
  PaletteColors palette = wormholePalette();
  set.add("wormhole.bpl", paletteBytes(palette));
  set.add("wormhole.cmp", buildColorMap(palette));
  set.addPicture("worm1.raw", texture(64, 64, plasmaCool), palette);
  set.addPicture("worm2.raw", texture(64, 64, plasmaHotTexture), palette);
  // Corridor textures are stored with u (across) as the column and v (along) as the row.
  set.addPicture("tunlight.raw", texture(128, 64, lightPanel), palette);
  set.addPicture("tunwall.raw", texture(128, 64, wallPlate), palette);
  set.addPicture("tungrate.raw", texture(128, 64, grating), palette);
  std::vector<MaterialSpec> materials = {
      {"WORMHOLE1", "gouraud", "worm1.raw", "wormhole.cmp"},
      {"WORMHOLE2", "gouraud", "worm2.raw", "wormhole.cmp"},
      {"TUNNEL_CEILING", "gouraud", "tungrate.raw", "wormhole.cmp"},
      {"TUNNEL_WALL", "gouraud", "tunwall.raw", "wormhole.cmp"},
      {"TUNNEL_FLOOR", "gouraud", "tunlight.raw", "wormhole.cmp"},
  };
  set.add("wormhole.mcf", textBytes(mcfText(materials)));
}

}  // namespace content
