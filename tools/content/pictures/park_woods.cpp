// The woods round the park: beyond the hedge a meadow rises gently to three belts of trees, each
// a ring of upright faces carrying its strip of "woods.raw", whose texels of value 0 are left
// undrawn. Every belt so shows its own crowns against the belt behind it and the sky, and the
// belts shift against each other as the camera circles. The nearest is the darkest and richest
// green with sunlit tops and gaps between its trunks; the farthest is paler and bluer.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "park_content.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int kSegments = 32;  // round the park; a multiple of 4 keeps the lawn's corners
constexpr int kWoodsColumns = 1024, kWoodsRows = 256;

// A belt: its radius and height, its rows of the texture, how often the strip goes round, the
// ramp and the run of it that its crowns are shaded over.
// Its crowns' tops lie between `highest` and `lowest` (shares of its height from the top), a
// share `clearings` of its gaps between trees are wide, and its understorey is solid from about
// `undergrowth` of its height down; between the trunks of an `open` belt the one behind shows.
struct Belt {
  float radius, height;
  int top, rows, repeats;
  ParkRamp ramp;
  float dark, light;
  float highest, lowest, clearings, undergrowth;
  bool open;
  std::uint32_t seed;
};
const Belt kBelts[] = {
    {1400, 200, 160, 96, 3, kParkLeaves, 0.04f, 0.75f, 0.08f, 0.5f, 0.2f, 0.8f, true, 401},
    {2000, 230, 80, 80, 3, kParkLeaves, 0.16f, 0.55f, 0.1f, 0.4f, 0.1f, 0.6f, false, 402},
    {2900, 260, 0, 80, 4, kParkIron, 0.45f, 1.0f, 0.02f, 0.3f, 0.0f, 0.4f, false, 403},
};

// Where a ray from the centre at angle a leaves the lawn's square.
float lawnEdge(float a) { return kParkHalf / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))); }

// The meadow rises from the lawn's edge, more steeply on some sides than on others.
float meadowHeight(float r, float a) { return std::max(0.0f, r - lawnEdge(a)) * 0.02f * (0.8f + 0.4f * std::sin(3 * a + 1)); }

// The meadow's rings: the lawn's square, a little beyond it, the belts, and past the last one.
float ringRadius(int ring, float a) {
  switch (ring) {
    case 0: return lawnEdge(a) - 12;  // under the lawn's edge, so no crack shows between them
    case 1: return lawnEdge(a) * 1.15f;
    case 5: return 3150;
    default: return kBelts[ring - 2].radius;
  }
}
constexpr int kRings = 6;

float angleOf(int segment) { return 2 * pi * float(segment) / kSegments; }

Point3 onMeadow(float r, float a) { return {r * std::cos(a), r * std::sin(a), meadowHeight(r, a) - 1}; }

Mesh meadow() {
  Mesh m;
  for (int ring = 0; ring < kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) m.vertices.push_back(onMeadow(ringRadius(ring, angleOf(s)), angleOf(s)));
  for (int ring = 0; ring + 1 < kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      const int s1 = (s + 1) % kSegments;
      const int a = ring * kSegments + s, b = ring * kSegments + s1, c = b + kSegments, d = a + kSegments;
      m.addFace(a, d, c, "meadow");
      m.addFace(a, c, b, "meadow");
    }
  m.name = "meadow";
  return m;
}

// A belt's faces turn inward; their feet sit a little into the meadow.
Mesh belt(const Belt& b, int number) {
  Mesh m;
  for (int s = 0; s < kSegments; ++s) {
    Point3 foot = onMeadow(b.radius, angleOf(s));
    foot.z -= 10;
    m.vertices.push_back(foot);
    m.vertices.push_back({foot.x, foot.y, foot.z + b.height});
  }
  for (int s = 0; s < kSegments; ++s) {
    const int s1 = (s + 1) % kSegments;
    const int b0 = 2 * s, t0 = b0 + 1, b1 = 2 * s1, t1 = b1 + 1;
    m.addFace(b0, t0, t1, "woods");
    m.addFace(b0, t1, b1, "woods");
  }
  m.name = "woods" + std::to_string(number);
  return m;
}

// One tree of a belt's strip, in texels: its middle column, the row of its top, its half width
// and the height of its crown; round, a spire, or a tall narrow poplar.
enum class Kind { round, spire, poplar };
struct Crown {
  float x, top, half, height;
  Kind kind;
  float tint;  // crowns further back in the belt are a little darker
};

std::vector<Crown> crowns(const Belt& b) {
  std::vector<Crown> out;
  const float scale = float(b.rows) / 80;
  int k = 0;
  for (float x = 0; x < kWoodsColumns; ++k) {
    const float pick = hashUnit(k, 0, b.seed), size = hashUnit(k, 1, b.seed);
    const Kind kind = pick < 0.55f ? Kind::round : pick < 0.82f ? Kind::spire : Kind::poplar;
    const float height = (kind == Kind::round ? 26 + 22 * size : 36 + 26 * size) * scale;
    const float half = (kind == Kind::round ? 0.55f + 0.25f * hashUnit(k, 2, b.seed) : kind == Kind::spire ? 0.3f : 0.2f) * height;
    const float top = float(b.rows) * (b.highest + (b.lowest - b.highest) * hashUnit(k, 3, b.seed)) * (kind == Kind::round ? 1.0f : 0.7f);
    out.push_back({x, top, half, height, kind, 0.75f + 0.25f * hashUnit(k, 4, b.seed)});
    x += half * (0.8f + 0.7f * hashUnit(k, 5, b.seed)) * (hashUnit(k, 6, b.seed) < b.clearings ? 2.5f : 1.0f);
  }
  return out;
}

// How lit a crown is at (dx, dy), its offsets from the middle in half widths and half heights
// (down positive), or a negative number outside it. Light comes from above and in front.
float crownLight(const Crown& c, float dx, float dy, float ragged) {
  switch (c.kind) {
    case Kind::round:
    case Kind::poplar: {
      const float d2 = dx * dx + dy * dy;
      if (d2 > 1 + ragged) return -1;
      const float nz = std::sqrt(std::max(0.0f, 1 - d2));
      return std::max(0.0f, -0.75f * dy + 0.65f * nz);
    }
    case Kind::spire: {
      // Tiers: each widens downward, then steps in again.
      const float down = (dy + 1) / 2, tier = down * 5 - std::floor(down * 5);
      const float width = down * (0.7f + 0.3f * tier);
      if (std::fabs(dx) > width + 0.5f * ragged || down > 1) return -1;
      return 0.25f + 0.55f * (1 - tier) * (1 - std::fabs(dx) / std::max(width, 0.01f) * 0.5f);
    }
  }
  return -1;
}

void paintBelt(IndexedImage& image, const Belt& b) {
  const std::vector<Crown> trees = crowns(b);
  for (int row = 0; row < b.rows; ++row)
    for (int column = 0; column < kWoodsColumns; ++column) {
      const float u = float(column) + 0.5f, v = float(row) + 0.5f;
      const float leaves = fractalNoise(u / 3, v / 3, 2, b.seed + 7, kWoodsColumns / 3);
      std::uint8_t texel = 0;
      for (const Crown& c : trees)
        for (float shift : {-float(kWoodsColumns), 0.0f, float(kWoodsColumns)}) {
          const float dx = (u - c.x - shift) / c.half, dy = (v - c.top - c.height / 2) / (c.height / 2);
          if (std::fabs(dx) > 1.5f) continue;
          const float light = crownLight(c, dx, dy, 0.35f * (leaves - 0.5f));
          if (light < 0) continue;
          const float t = (0.25f + 0.75f * light) * c.tint * (0.75f + 0.5f * leaves);
          texel = shade(b.ramp, b.dark + (b.light - b.dark) * t);
        }
      // Below the crowns: a dense, dark understorey; in the open belt only low shrubs and
      // trunks, with the belt behind seen between them.
      const float ground = float(b.rows) * (b.undergrowth + 0.15f * fractalNoise(u / 10, 0.5f, 2, b.seed + 9, kWoodsColumns / 10));
      if (texel == 0 && v > ground) texel = shade(b.ramp, b.dark + (b.light - b.dark) * 0.2f * (0.6f + 0.8f * leaves));
      if (texel == 0 && b.open)
        for (const Crown& c : trees) {
          const float dx = std::fabs(u - c.x), trunk = c.kind == Kind::round ? 1.6f : 1.0f;
          if (v > c.top + c.height * 0.8f && (dx < trunk || dx > kWoodsColumns - trunk)) texel = shade(kParkWood, 0.2f);
        }
      image.at(column, b.top + row) = texel;
    }
}

}  // namespace

std::vector<Mesh> parkWoods() {
  std::vector<Mesh> out = {meadow()};
  int n = 0;
  for (const Belt& b : kBelts) out.push_back(belt(b, ++n));
  return out;
}

IndexedImage woodsTexture() {
  IndexedImage image(kWoodsColumns, kWoodsRows, 0);
  for (const Belt& b : kBelts) paintBelt(image, b);
  return image;
}

// Rough meadow grass, tiling every 64 texels.
IndexedImage meadowTexture() {
  IndexedImage image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float n = fractalNoise(float(x) / 8, float(y) / 8, 3, 421, 8), tuft = hashUnit(x, y, 423);
      image.at(x, y) = shade(kParkGrass, 0.28f + 0.3f * n + 0.1f * (tuft - 0.5f));
    }
  return image;
}

std::array<int, 2> meadowTexel(Point3 p) { return {int((p.x + 4096) / 6), int((p.y + 4096) / 6)}; }

std::array<int, 2> woodsTexel(Point3 p, Point3 centre) {
  const Belt* b = &kBelts[0];
  for (const Belt& candidate : kBelts)
    if (std::fabs(std::hypot(centre.x, centre.y) - candidate.radius) < std::fabs(std::hypot(centre.x, centre.y) - b->radius))
      b = &candidate;
  // Round the belt, kept continuous across each face.
  float a = std::atan2(p.y, p.x);
  const float ac = std::atan2(centre.y, centre.x);
  if (a - ac > pi) a -= 2 * pi;
  if (ac - a > pi) a += 2 * pi;
  const float u = (a + pi) / (2 * pi) * float(kWoodsColumns * b->repeats);
  return {int(std::lround(u)), p.z > centre.z ? b->top : b->top + b->rows - 1};
}

}  // namespace content
