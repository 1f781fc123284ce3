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

// An entry of a ramp from a position 0..1 along it.
std::uint8_t shade(ParkRamp ramp, float t) {
  return std::uint8_t(ramp.base + std::lround(clamp01(t) * float(ramp.size - 1)));
}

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

// The sky from the zenith (row 0) to 20 degrees below the horizon (row 127), clouds, and the
// far tree line along the horizon.
std::uint8_t skyTexel(float u, float v) {
  const float elevation = 90 - v / 127 * 110;
  float line = 1.2f + 2.8f * fractalNoise(u / 6, 0.5f, 3, 151, 43) + 1.2f * fractalNoise(u / 1.5f, 3.5f, 2, 157, 171);
  if (elevation < line) return shade(kParkLeaves, elevation < line - 0.8f ? 0.22f : 0.3f);
  float t = 0.95f - 0.8f * std::pow(elevation / 90, 0.6f);
  float cloud = fractalNoise(u / 24, v / 10, 4, 163, 11);
  float amount = smoothstep(0.52f, 0.75f, cloud) * smoothstep(3, 12, elevation) * (1 - smoothstep(45, 70, elevation));
  return shade(kParkSky, t + amount * (1.0f - t) * 0.9f);
}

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
      solid("stone", "gouraud", kParkStone.base + 27),
      solid("bark", "gouraud", kParkWood.base + 9),
      solid("wood", "flat", kParkWood.base + 16),
      solid("iron", "flat", kParkIron.base + 11),
      solid("lamp", "none", kParkFlower.base + 18),
  };
}

const std::set<std::string> kTextured = {"grass", "water", "leaves", "hedge", "sky"};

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

// In at the south gate toward the fountain, round it to the west and north at a little
// distance (the jet runs for the first 30 s), then out east and up over the trees, looking
// back at the pond while the picture fades.
std::vector<CameraPose> parkFlight() {
  const Point3 fountainMid{0, 0, 95};
  return {
      {0, {0, -790, 70}, fountainMid},
      {5, {10, -560, 48}, fountainMid},
      {10, {-230, -440, 42}, fountainMid, -0.06f},
      {14, {-450, -150, 55}, fountainMid, -0.1f},
      {18, {-420, 200, 70}, fountainMid, -0.08f},
      {22, {-150, 450, 50}, fountainMid},
      {26, {230, 420, 62}, fountainMid, 0.08f},
      {30, {450, 90, 85}, {0, 0, 60}, 0.1f},
      {34, {420, -280, 120}, {-50, 40, 40}, 0.06f},
      {38, {120, -560, 200}, {0, 0, 30}},
      {41, {-120, -760, 280}, {0, 0, 20}},
  };
}

}  // namespace

PaletteColors parkPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  addRamp(p, {rgb(0, 0, 8), rgb(0, 0, 255)}, kParkBlue.size);
  addRamp(p, {rgb(6, 14, 4), rgb(28, 64, 16), rgb(70, 128, 34), rgb(134, 186, 62), rgb(206, 232, 124)}, kParkGrass.size);
  addRamp(p, {rgb(14, 11, 8), rgb(96, 80, 58), rgb(190, 170, 128), rgb(238, 226, 196)}, kParkGravel.size);
  addRamp(p, {rgb(10, 10, 12), rgb(84, 82, 86), rgb(172, 168, 158), rgb(238, 236, 228)}, kParkStone.size);
  addRamp(p, {rgb(12, 7, 4), rgb(66, 38, 20), rgb(142, 92, 50), rgb(206, 156, 98)}, kParkWood.size);
  addRamp(p, {rgb(3, 12, 6), rgb(16, 50, 24), rgb(44, 104, 44), rgb(104, 160, 64), rgb(188, 218, 110)}, kParkLeaves.size);
  addRamp(p, {rgb(44, 92, 186), rgb(96, 150, 222), rgb(170, 204, 240), rgb(236, 238, 236)}, kParkSky.size);
  addRamp(p, {rgb(40, 6, 10), rgb(180, 30, 40), rgb(240, 90, 40), rgb(255, 190, 50), rgb(255, 240, 150)}, kParkFlower.size);
  addRamp(p, {rgb(5, 8, 7), rgb(24, 46, 36), rgb(70, 104, 86)}, kParkIron.size);
  static_assert(kParkIron.base + kParkIron.size == 249);
  padPalette(p);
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
  return {{{-430, -400}, 1.0f}, {{-620, -250}, 1.2f}, {{-260, -600}, 0.9f}, {{320, -470}, 1.1f}, {{540, -300}, 1.0f},
          {{660, -620}, 1.3f},  {{-660, 300}, 1.2f},  {{-460, 500}, 1.0f},  {{-230, 650}, 1.1f}, {{170, 630}, 0.9f},
          {{620, 200}, 1.0f},   {{690, -80}, 0.9f},   {{-700, -640}, 1.0f}, {{200, -690}, 0.8f}, {{-680, 640}, 1.1f},
          {{640, 740}, 1.0f},   {{460, 650}, 0.85f},
          // Near the plaza, so that the flight passes close to a few.
          {{-130, -480}, 0.8f}, {{-420, 130}, 0.95f}, {{60, 470}, 0.9f}};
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
  set.addPicture("sky.raw", paint(256, 128, skyTexel), palette);
  set.addPicture("water.raw", IndexedImage(32, 32, shade(kParkBlue, 0.5f)), palette);
  set.add("park.mcf", textBytes(mcfText(parkMaterials())));
  const std::vector<MeshObject> models = parkModels();
  set.add("park.3ds", write3ds(models, {{"sun", kSunPosition, {0.8f, 0.8f, 0.78f}}}));
  set.add("park.mts", textBytes(mtsText(parkAssignments(models))));
  set.add("park1.pth", textBytes(pthText(cameraKeys(lastingFor(parkFlight(), timeline::kParkFlight), {0, 0, 1}))));
}

}  // namespace content
