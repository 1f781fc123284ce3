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

constexpr float twoPi = 6.2831853f;

// The plasmas: every quad of the tube shows one whole 64 x 64 tile, split along its diagonal into
// two affinely mapped triangles. They are sums of waves of one and two periods per tile, so
// the tile is seamless and no feature is small enough to break visibly where the two triangles
// meet. Down the tube a tile keeps some thirty pixels round the ring but only a pixel or two
// along it, so nearly all of a tile's change runs round the tube (u): streaks along the tube
// that shrink with the rings instead of aliasing into spokes and moire. What changes along it
// (v) is one helical wave per tile, winding the streaks round the tube, and small bends.

// Swirling blue-violet plasma: streaks along the tube, twisted by a helical band.
std::pair<int, float> plasmaCool(float u, float v) {
  float x = u / 64.0f * twoPi, y = v / 64.0f * twoPi;
  float swirl = 0.75f * std::sin(x + 0.35f * std::sin(y)) + 0.6f * std::sin(x + y + 0.6f) + 0.4f * std::sin(2.0f * x + 1.1f);
  float t = 0.5f + 0.27f * swirl;
  return {plasmaBlue, 0.12f + 0.8f * t * t * (3.0f - 2.0f * t)};
}

// Hot magenta-orange energy: broad tongues that wind along the tube with a bright crest between
// them, broad enough round the tube to keep a few pixels far down it.
std::pair<int, float> plasmaHotTexture(float u, float v) {
  float x = u / 64.0f * twoPi, y = v / 64.0f * twoPi;
  float flow = std::sin(x + 0.35f * std::sin(y)) + 0.6f * std::sin(x + y + 0.8f + 0.4f * std::sin(x));
  float crest = std::exp(-(flow / 0.6f) * (flow / 0.6f));
  return {plasmaHot, 0.12f + 0.83f * clamp01(0.45f + 0.22f * flow + 0.35f * crest)};
}

// The corridor: a side of the square is three quads of 32 x 32 texels (u 0..96, the middle
// quad from 32 to 64) and a sliver at the corner (u 96..128); rings are 32 texels apart along
// it (v). A quad's two triangles bend every straight line inside it where they meet, so lines
// lie on the quad edges (u and v multiples of 32) or hug them, and everything within a quad is
// round and soft: plates, rivets, holes, glow. Nothing is thinner than three texels, so the
// sway's shimmer has no hairlines to flicker. Walls run either way round, so every side is
// symmetric about its middle.

// Distance from the nearest quad edge across (0 on an edge, 16 in a quad's middle).
float fromEdge(float texel) {
  float f = std::fmod(texel, 32.0f);
  return std::min(f, 32.0f - f);
}

// A soft round dot of radius r at distance d: 1 inside, 0 outside, over one texel.
float dot(float d, float r) { return clamp01(r + 0.5f - d); }

// Rivets near the four corners of a quad.
float rivets(float u, float v, float inset, float radius) {
  float fu = std::fmod(u, 32.0f), fv = std::fmod(v, 32.0f);
  float du = std::min(std::fabs(fu - inset), std::fabs(fu - (32.0f - inset)));
  float dv = std::min(std::fabs(fv - inset), std::fabs(fv - (32.0f - inset)));
  return dot(std::hypot(du, dv), radius);
}

// Bevel of a plate whose edges are the quad's: darker right at the edge, a lit rim inside.
float plateBevel(float u, float v) {
  float e = std::min(fromEdge(u), fromEdge(v));
  if (e < 1.5f) return 0.35f;
  if (e < 4.0f) return 1.15f;
  return 1.0f;
}

std::pair<int, float> wallPlate(float across, float along) {
  if (across >= 96.0f) return {steel, 0.1f};  // the corner
  const float a = std::fabs(across - 48.0f);   // 0 in the middle quad's centre, 48 at the corners
  // Conduits on the two inner quad edges (u 32 and 64), held by clamps at every ring.
  float d = std::fabs(a - 16.0f);
  if (d < 5.0f) {
    float round = std::sqrt(1.0f - (d / 5.0f) * (d / 5.0f));
    bool clamp = fromEdge(along) < 3.0f;
    return clamp ? std::pair{steel, 0.3f + 0.6f * round} : std::pair{rust, 0.2f + 0.8f * round};
  }
  if (a > 44.0f) return {steel, 0.14f};  // shadow along the corner
  float grain = fractalNoise(across / 16.0f, along / 16.0f, 2, 701, 8);
  float tone = (a < 16.0f ? 0.56f : 0.46f) + 0.1f * (grain - 0.5f);
  float rivet = rivets(across, along, 6.0f, 1.8f);
  return {steel, tone * plateBevel(across, along) + rivet * 0.35f};
}

std::pair<int, float> lightPanel(float across, float along) {
  if (across >= 96.0f) return {steel, 0.1f};
  const float a = std::fabs(across - 48.0f);
  // Every other ring the middle quad is a light panel framed by its own edges.
  if (a < 16.0f && along < 32.0f) {
    float e = std::min(fromEdge(across), fromEdge(along));
    if (e < 3.0f) return {steel, 0.8f};
    float cu = (across - 48.0f) / 13.0f, cv = (along - 16.0f) / 13.0f;
    return {panel, 0.72f + 0.28f * clamp01(1.0f - 0.5f * (cu * cu + cv * cv))};
  }
  // Vents: round openings in the outer quads' middles.
  float vu = std::fmod(across, 32.0f) - 16.0f, vv = std::fmod(along, 32.0f) - 16.0f;
  float vent = a > 16.0f ? dot(std::hypot(vu, vv), 6.0f) : 0.0f;
  if (vent > 0.5f) return {steel, 0.08f + 0.1f * clamp01(0.5f + 0.5f * std::sin(std::hypot(vu, vv) * 1.2f))};
  float rivet = rivets(across, along, 5.0f, 1.6f);
  return {steel, 0.36f * plateBevel(across, along) + rivet * 0.3f};
}

std::pair<int, float> grating(float across, float along) {
  if (across >= 96.0f) return {steel, 0.1f};
  const float a = std::fabs(across - 48.0f);
  // Hazard blocks along both edges, one ring yellow, the next dark.
  if (a > 41.0f) {
    if (a > 46.0f) return {steel, 0.12f};
    return along < 32.0f ? std::pair{hazard, 0.8f} : std::pair{steel, 0.16f};
  }
  // The walkway: round-cornered holes in a grid of 8 texels, dark below.
  if (a < 16.0f) {
    float hu = std::fmod(across, 8.0f) - 4.0f, hv = std::fmod(along, 8.0f) - 4.0f;
    float hole = dot(std::max(std::fabs(hu), std::fabs(hv)) + 0.3f * std::min(std::fabs(hu), std::fabs(hv)), 2.0f);
    float rim = plateBevel(across, along);
    return {steel, (0.58f - 0.48f * hole) * rim};
  }
  // Tread plate: a grid of soft bumps.
  float bu = std::fmod(across, 6.0f) - 3.0f, bv = std::fmod(along, 6.0f) - 3.0f;
  float bump = dot(std::hypot(bu, bv), 1.2f);
  return {steel, (0.42f + 0.16f * bump) * plateBevel(across, along)};
}

}  // namespace

void addWormhole(ContentSet& set) {
  PaletteColors palette = wormholePalette();
  set.add("wormhole.bpl", paletteBytes(palette));
  // The plasmas dim without the steel greys: nearest over the whole palette put the hot one's
  // palest shades on them, a cool line along its brightest band. The hot one keeps the warm
  // ramps for its dim oranges, which on its own ramp would jump to magenta at a hard edge.
  Bytes map = buildColorMap(palette);
  keepAmong(map, palette, plasmaBlue, plasmaHot - plasmaBlue, {{plasmaBlue, plasmaHot - plasmaBlue}});
  keepAmong(map, palette, plasmaHot, steel - plasmaHot, {{plasmaHot, steel - plasmaHot}, {hazard, 256 - hazard}});
  set.add("wormhole.cmp", map);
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
