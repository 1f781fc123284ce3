// The park's files: palette "park.bpl" with its colour map "park.cmp", the ground map, leaf,
// sky and water textures, the materials "park.mcf", the models "park.3ds" with "park.mts", and
// the camera flight "park1.pth" (its length from the timeline; the fountain shows for 30 s).
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "demo_timeline.h"
#include "noise.h"
#include "park_content.h"
#include "path_author.h"
#include "scene_files.h"

namespace content {

namespace {

constexpr float pi = 3.14159265f;

IndexedImage paint(int width, int height, const std::function<std::uint8_t(float, float)>& f) {
  IndexedImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = f(float(x) + 0.5f, float(y) + 0.5f);
  return image;
}

float pathDistance(float x, float y) {
  float best = 1e9f;
  for (const auto& line : parkPaths())
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      best = std::min(best, segmentDistance(x, y, line[i].x, line[i].y, line[i + 1].x, line[i + 1].y));
  return best;
}

struct FlowerBed {
  Point2 at;
  float radius;
};
const FlowerBed kFlowerBeds[] = {{{-330, -420}, 45}, {{360, -330}, 40}, {{-420, 330}, 50}, {{300, 470}, 38},
                                 {{120, -520}, 30}, {{-130, -520}, 30}};

// Shadows fall away from the sun, to the north-east.
float treeShadow(float x, float y) {
  const float sx = -kSunPosition.x, sy = -kSunPosition.y, len = std::hypot(sx, sy);
  float dark = 1;
  for (const Tree& t : parkTrees()) {
    float cx = t.at.x + sx / len * 70 * t.size, cy = t.at.y + sy / len * 70 * t.size;
    float d = std::hypot(x - cx, y - cy) / (55 * t.size);
    float wobble = 0.15f * fractalNoise(x / 20, y / 20, 2, 911);
    dark = std::min(dark, 0.55f + 0.45f * smoothstep(0.8f, 1.05f, d + wobble));
  }
  return dark;
}

// The ground map: lawn with mowing stripes, gravel paths with darker edges, the paved ring
// around the pond, flower beds and the trees' shadows.
std::uint8_t groundTexel(float u, float v) {
  const float x = u * kGroundUnitsPerTexel - kParkHalf, y = v * kGroundUnitsPerTexel - kParkHalf;
  const float r = std::hypot(x, y), shadow = treeShadow(x, y);
  if (r > 236 && r < kPlazaRadius + 2) {
    if (r > kPlazaRadius - 6) return shade(kParkStone, 0.45f * shadow);  // kerb
    float ring = (r - 238) / 18, along = std::atan2(y, x) * r / 22 + std::floor(ring) * 0.5f;
    bool joint = ring - std::floor(ring) < 0.1f || along - std::floor(along) < 0.08f;
    float grain = 0.08f * hashUnit(int(u), int(v), 77);
    return shade(kParkStone, (joint ? 0.42f : 0.7f + grain) * shadow);
  }
  const float d = pathDistance(x, y);
  if (d < kPathHalfWidth) {
    float speckle = 0.25f * hashUnit(int(u), int(v), 31) + 0.1f * fractalNoise(u / 8, v / 8, 2, 37);
    float edge = d > kPathHalfWidth - 2.5f ? 0.7f : 1.0f;
    return shade(kParkGravel, (0.5f + speckle) * edge * shadow);
  }
  for (const FlowerBed& bed : kFlowerBeds) {
    float b = std::hypot(x - bed.at.x, y - bed.at.y);
    if (b < bed.radius) {
      if (b > bed.radius - 3) return shade(kParkStone, 0.5f);
      float blossom = hashUnit(int(u), int(v), 53);
      if (blossom > 0.55f) return shade(kParkFlower, (0.45f + 0.55f * hashUnit(int(u) / 2, int(v) / 2, 59)) * shadow);
      return shade(kParkLeaves, (0.25f + 0.2f * blossom) * shadow);
    }
  }
  float stripe = int(std::floor((x + y) / 70)) % 2 ? 0.05f : -0.03f;
  float lawn = 0.5f + stripe + 0.22f * (fractalNoise(u / 16, v / 16, 4, 41) - 0.5f) +
               0.08f * (hashUnit(int(u), int(v), 43) - 0.5f);
  if (d < kPathHalfWidth + 4) lawn *= 0.85f;  // worn verge
  return shade(kParkGrass, lawn * shadow);
}

// Leaf clusters, tiling every 64 texels.
std::uint8_t leafTexel(float u, float v) {
  float n = fractalNoise(u / 8, v / 8, 3, 131, 8);
  float leaves = fractalNoise(u / 3, v / 3, 2, 137, 21);
  float t = 0.2f + 0.55f * n + 0.35f * (leaves - 0.5f);
  if (leaves > 0.72f) t += 0.2f;      // sunlit leaves
  if (n < 0.3f) t *= 0.5f;            // gaps into the crown
  return shade(kParkLeaves, t);
}

// The fountain's stone: a warm sandstone, mottled, streaked where water runs down it, fluted
// on the stems, with moss along the foot where it stands in the pond. Painted at the surface's own place, from
// noise of x and y each with the height, so features keep their size round the narrow stem and
// the wide bowls alike and the turn closes without a seam.
std::uint8_t fountainTexel(float u, float v) {
  const float angle = u / kFountainTexels * 2 * pi - pi;
  const auto [radius, z] = fountainProfilePoint(v / kFountainTexels);
  const float x = radius * std::cos(angle), y = radius * std::sin(angle);
  auto noise = [&](float size, float stretch, int octaves, std::uint32_t seed) {
    return 0.5f * (fractalNoise(x / size, z / (size * stretch), octaves, seed) +
                   fractalNoise(y / size, z / (size * stretch), octaves, seed + 1));
  };
  // Water runs down the steep faces only.
  const auto below = fountainProfilePoint((v - 0.5f) / kFountainTexels), above = fountainProfilePoint((v + 0.5f) / kFountainTexels);
  const float steep = std::fabs(above[1] - below[1]) / std::max(1e-3f, std::hypot(above[0] - below[0], above[1] - below[1]));
  const float mottle = noise(9, 1, 3, 181), streak = noise(1.5f, 10, 2, 191) * smoothstep(0.7f, 0.95f, steep);
  const float grain = hashUnit(int(u), int(v), 193) - 0.5f;
  if (z < 6 && noise(3, 1, 2, 197) + (6 - z) / 16 > 0.6f) return shade(kParkLeaves, 0.2f + 0.25f * mottle);
  // The stems are fluted: sixteen shallow channels, a shade darker in their hollows.
  const float flutes = smoothstep(0.85f, 0.97f, steep) * (1 - smoothstep(14, 18, radius));
  const float hollow = flutes * smoothstep(0.3f, 1.0f, std::cos(angle * 16));
  float t = 0.72f + 0.25f * (mottle - 0.5f) + 0.05f * grain - 0.22f * smoothstep(0.58f, 0.72f, streak) - 0.12f * hollow;
  return shade(kParkGravel, t);
}

// The sky at an azimuth (0..1, a turn) and elevation in degrees: clouds, and hills in the haze
// along the horizon, seen above the woods where they are low. Noise is laid out in the turn of
// 256 units and 127 from the zenith to 20 degrees below the horizon, each lattice a whole number
// of cells round, so the turn closes without a seam.
std::uint8_t skyTexel(float azimuth, float elevation) {
  const float u = azimuth * 256, v = (90 - elevation) / 110 * 127;
  float line = 0.6f + 2.0f * fractalNoise(u / 256 * 25, 0.5f, 3, 151, 25);
  if (elevation < 0) return shade(kParkLeaves, 0.22f);  // hidden by the meadow
  if (elevation < line) return shade(kParkSky, 0.04f + 0.04f * (line - elevation));
  float t = 0.95f - 0.8f * std::pow(elevation / 90, 0.6f);
  float cloud = fractalNoise(u / 256 * 11, v / 10, 4, 163, 11);
  float amount = smoothstep(0.52f, 0.75f, cloud) * smoothstep(3, 12, elevation) * (1 - smoothstep(38, 50, elevation));
  return shade(kParkSky, t + amount * (1.0f - t) * 0.9f);
}

// Elevation against the fraction of the sky's rows, from the zenith down.
struct SkyKnot {
  float elevation, row;
};
constexpr SkyKnot kSkyKnots[] = {{90, 0}, {50, 0.06f}, {40, 0.13f}, {0, 0.93f}, {-20, 1}};

// The ground's lawn, path and plaza are one texture; everything else keys on its own.
std::vector<MaterialSpec> parkMaterials() {
  auto solid = [](const char* name, const char* shading, int base) {
    return MaterialSpec{name, shading, "", "park.cmp", base};
  };
  return {
      {"grass", "gouraud", "parkmap.raw", "park.cmp"},
      {"water", "none", "water.raw", "park.cmp"},
      {"leaves", "gouraud", "leaves.raw", "park.cmp"},
      {"hedge", "gouraud", "leaves.raw", "park.cmp"},
      {"sky", "none", "sky.raw", "park.cmp"},
      {"meadow", "gouraud", "meadow.raw", "park.cmp"},
      {"woods", "none", "woods.raw", "park.cmp", 0, false, true},
      {"carved", "gouraud", "fstone.raw", "park.cmp"},
      solid("stone", "gouraud", kParkStone.base + 27),
      solid("bark", "gouraud", kParkWood.base + 9),
      solid("wood", "flat", kParkWood.base + 16),
      solid("iron", "flat", kParkIron.base + 16),
      solid("lamp", "none", kParkFlower.base + 18),
  };
}

const std::set<std::string> kTextured = {"grass", "water", "leaves", "hedge", "sky", "meadow", "woods", "carved"};

std::vector<MeshAssignments> parkAssignments(const std::vector<MeshObject>& objects) {
  std::vector<MeshAssignments> out;
  for (const MeshObject& o : objects) {
    std::map<std::string, FaceAssignment> byMaterial;
    for (std::size_t f = 0; f < o.mesh.faces.size(); ++f) {
      const std::string& material = o.mesh.faceMaterials[f];
      FaceAssignment& record = byMaterial[material];
      record.material = material;
      record.faces.push_back(int(f));
      if (!kTextured.count(material)) continue;
      const Point3 centre = faceCentre(o.mesh, int(f));
      std::array<int, 6> uv{};
      for (int k = 0; k < 3; ++k) {
        auto texel = parkTexel(material, o.mesh.vertices[std::size_t(o.mesh.faces[f][std::size_t(k)])], centre);
        uv[std::size_t(2 * k)] = texel[0];
        uv[std::size_t(2 * k + 1)] = texel[1];
      }
      record.uv.push_back(uv);
    }
    MeshAssignments mesh{o.mesh.name, {}};
    for (auto& [name, record] : byMaterial) mesh.records.push_back(record);
    out.push_back(mesh);
  }
  return out;
}

// The jet is drawn in screen pixels (about 100 up from the nozzle whatever the distance), so
// for its 30 s the camera keeps about 500 units out, where the fountain and its plume have the
// same size, and about as high as the lamp heads, so no lamp stands where it flies low.
// It circles counter-clockwise from the south-east to the north-east, looking just over the
// nozzle so that the plume stands against the sky; no tree stands between it and the fountain.
// When the jet stops it rises out over the trees and looks down on the still pond.
std::vector<CameraPose> parkFlight() {
  const Point3 overNozzle{0, 0, kFountainTop + 34};
  auto around = [](float degrees, float radius, float height) {
    float a = degrees * pi / 180;
    return Point3{radius * std::cos(a), radius * std::sin(a), height};
  };
  std::vector<CameraPose> poses;
  for (int k = 0; k <= 12; ++k) {
    float t = 2.5f * float(k);
    // Nearer and lower at 14 s, out again at 22 s: the plume grows and shrinks against the basin.
    float swing = std::sin(t * pi / 16);
    poses.push_back({t, around(282 + 5.8f * t, 560 - 80 * swing, 105 - 35 * swing), overNozzle});
  }
  poses.push_back({32.5f, around(282 + 5.8f * 32.5f, 540, 190), {0, 0, 120}});
  poses.push_back({36, around(282 + 5.8f * 36, 680, 330), {0, 0, 30}});
  poses.push_back({40, around(282 + 5.8f * 40, 820, 450), {0, -60, 0}});
  return poses;
}

}  // namespace

float parkSkyRow(float elevation) {
  std::size_t k = 1;
  while (k + 1 < std::size(kSkyKnots) && elevation < kSkyKnots[k].elevation) ++k;
  const SkyKnot a = kSkyKnots[k - 1], b = kSkyKnots[k];
  const float f = a.row + (b.row - a.row) * (elevation - a.elevation) / (b.elevation - a.elevation);
  return f * float(kParkSkyRows - 1);
}

float parkSkyElevation(float row) {
  const float f = row / float(kParkSkyRows - 1);
  std::size_t k = 1;
  while (k + 1 < std::size(kSkyKnots) && f > kSkyKnots[k].row) ++k;
  const SkyKnot a = kSkyKnots[k - 1], b = kSkyKnots[k];
  return a.elevation + (b.elevation - a.elevation) * (f - a.row) / (b.row - a.row);
}

std::uint8_t shade(ParkRamp ramp, float t) {
  return std::uint8_t(ramp.base + std::lround(clamp01(t) * float(ramp.size - 1)));
}

PaletteColors parkPalette() {
  PaletteColors p;
  // Entry 0 is only the clear colour, which the dome hides: grey, far from every blue.
  addRamp(p, {rgb(96, 96, 96)}, 1);
  // Water: from a dark teal to cerulean, fitted below, once the palette is complete, to one
  // entry for each of the pond's blues (0, 0, 8i); the jet's (0, 0, 4i) land on its brighter
  // half. Its darkest entry is the darkest colour of the palette, so that even the pond's wave
  // troughs stay water rather than black.
  addRamp(p, {rgb(6, 18, 32), rgb(9, 27, 42), rgb(19, 55, 84), rgb(28, 82, 126), rgb(37, 110, 169)}, kParkBlue.size);
  // The other ramps start a little above black, and the sky is a pale afternoon haze: both keep
  // away from the pure blues.
  addRamp(p, {rgb(20, 40, 12), rgb(28, 64, 16), rgb(70, 128, 34), rgb(134, 186, 62), rgb(206, 232, 124)}, kParkGrass.size);
  addRamp(p, {rgb(40, 33, 24), rgb(96, 80, 58), rgb(190, 170, 128), rgb(238, 226, 196)}, kParkGravel.size);
  addRamp(p, {rgb(34, 33, 36), rgb(84, 82, 86), rgb(172, 168, 158), rgb(238, 236, 228)}, kParkStone.size);
  addRamp(p, {rgb(40, 24, 14), rgb(66, 38, 20), rgb(142, 92, 50), rgb(206, 156, 98)}, kParkWood.size);
  addRamp(p, {rgb(14, 36, 18), rgb(16, 50, 24), rgb(44, 104, 44), rgb(104, 160, 64), rgb(188, 218, 110)}, kParkLeaves.size);
  addRamp(p, {rgb(100, 150, 215), rgb(150, 190, 232), rgb(200, 218, 238), rgb(240, 238, 230)}, kParkSky.size);
  addRamp(p, {rgb(40, 6, 10), rgb(180, 30, 40), rgb(240, 90, 40), rgb(255, 190, 50), rgb(255, 240, 150)}, kParkFlower.size);
  addRamp(p, {rgb(18, 34, 28), rgb(24, 46, 36), rgb(70, 104, 86)}, kParkIron.size);
  static_assert(kParkIron.base + kParkIron.size == 256);
  fitPureBlueRamp(p, kParkBlue.base, kParkBlue.size, 8);
  return p;
}

std::vector<std::vector<Point2>> parkPaths() {
  return {
      {{0, -810}, {0, -340}},
      {{-810, -60}, {-560, -40}, {-340, 0}},
      {{0, 340}, {-60, 560}, {-40, 810}},
      {{250, 240}, {390, 410}, {540, 510}, {810, 560}},
  };
}

std::vector<Tree> parkTrees() {
  return {{{-520, -470}, 1.0f}, {{-620, -250}, 1.2f}, {{-260, -600}, 0.9f}, {{380, -580}, 1.1f}, {{600, -340}, 1.0f},
          {{660, -620}, 1.3f},  {{-660, 300}, 1.2f},  {{-460, 500}, 1.0f},  {{-230, 650}, 1.1f}, {{170, 630}, 0.9f},
          {{620, 200}, 1.0f},   {{690, -80}, 0.9f},   {{-700, -640}, 1.0f}, {{200, -690}, 0.8f}, {{-680, 640}, 1.1f},
          {{640, 740}, 1.0f},   {{460, 650}, 0.85f},  {{-150, -660}, 0.8f}, {{-640, 120}, 0.95f}, {{60, 660}, 0.9f}};
}

std::vector<Bench> parkBenches() {
  std::vector<Bench> out;
  for (float degrees : {-60.0f, -120.0f, 130.0f, 50.0f, 20.0f, 160.0f}) {
    float a = degrees * pi / 180;
    out.push_back({{300 * std::cos(a), 300 * std::sin(a)}, a + pi});
  }
  return out;
}

void addPark(ContentSet& set) {
  const PaletteColors palette = parkPalette();
  set.add("park.bpl", paletteBytes(palette));
  set.add("park.cmp", buildColorMap(palette));
  set.addPicture("parkmap.raw", paint(kGroundTexels, kGroundTexels, groundTexel), palette);
  set.addPicture("leaves.raw", paint(64, 64, leafTexel), palette);
  set.addPicture("sky.raw", paint(kParkSkyColumns, kParkSkyRows, [](float u, float v) {
                   return skyTexel(u / kParkSkyColumns, parkSkyElevation(v));
                 }), palette);
  set.addPicture("fstone.raw", paint(kFountainTexels, kFountainTexels, fountainTexel), palette);
  set.addPicture("woods.raw", woodsTexture(), palette);
  set.addPicture("meadow.raw", meadowTexture(), palette);
  set.addPicture("water.raw", IndexedImage(32, 32, shade(kParkBlue, 0.5f)), palette);
  set.add("park.mcf", textBytes(mcfText(parkMaterials())));
  const std::vector<MeshObject> models = parkModels();
  set.add("park.3ds", write3ds(models, {{"sun", kSunPosition, {0.8f, 0.8f, 0.78f}}}));
  set.add("park.mts", textBytes(mtsText(parkAssignments(models))));
  set.add("park1.pth", textBytes(pthText(cameraKeys(lastingFor(parkFlight(), timeline::kParkFlight), {0, 0, 1}))));
}

}  // namespace content
