// The park's models: the lawn with its plaza ring, the pond with its stone rim, the fountain
// (a lathe whose top vertex, the nozzle, is vertex 186), trees with clustered crowns, benches
// and lamps around the plaza, a hedge along the edge, the woods beyond it and a sky dome.
#include <cmath>
#include <numbers>

#include "noise.h"
#include "park_content.h"
#include "water_texels.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int kNozzleVertex = 186;

// A flat ring (or disc when r0 is 0) at height z, faces up.
Mesh disc(const std::vector<float>& radii, int segments, float z, const std::string& material) {
  Mesh m;
  std::vector<int> first;
  for (float r : radii) {
    first.push_back(int(m.vertices.size()));
    int count = r == 0 ? 1 : segments;
    for (int s = 0; s < count; ++s) {
      float a = 2 * pi * float(s) / float(segments);
      m.vertices.push_back({r * std::cos(a), r * std::sin(a), z});
    }
  }
  for (std::size_t k = 0; k + 1 < radii.size(); ++k)
    for (int s = 0; s < segments; ++s) {
      int s1 = (s + 1) % segments;
      if (radii[k] == 0) {
        m.addFace(first[k], first[k + 1] + s, first[k + 1] + s1, material);
        continue;
      }
      int a = first[k] + s, b = first[k] + s1, c = first[k + 1] + s1, d = first[k + 1] + s;
      m.addFace(a, d, c, material);
      m.addFace(a, c, b, material);
    }
  return m;
}

void flipFaces(Mesh& mesh) {
  for (auto& f : mesh.faces) std::swap(f[1], f[2]);
}

float length2(Point3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The lawn: 50-unit cells (small enough that the depth sort and the near limit behave), less
// those wholly inside the plaza ring, which lies over the rest.
Mesh ground() {
  constexpr int cells = 32;
  constexpr float cell = 2 * kParkHalf / cells;
  Mesh m;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) m.vertices.push_back({-kParkHalf + i * cell, -kParkHalf + j * cell, 0});
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
      bool inside = true;
      for (int v : {a, b, c, d}) inside = inside && length2(m.vertices[std::size_t(v)]) < kPlazaRadius;
      if (inside) continue;
      m.addFace(a, b, c, "grass");
      m.addFace(a, c, d, "grass");
    }
  m.name = "ground";
  return m;
}

// The fountain's profile (radius, height) from the foot up to the nozzle, before it is scaled
// to kFountainTop.
const std::vector<std::array<float, 2>> kFountainProfile = {
    {0, -2},  {30, -2}, {30, 6},  {26, 9},  {12, 12}, {9, 18},  {8, 38},  {11, 44}, {44, 50},    {48, 55},  {46, 58}, {40, 56},
    {10, 57}, {8, 62},  {7, 82},  {10, 86}, {24, 90}, {26, 94}, {23, 96}, {8, 96},  {5, 99},     {4, 110},  {2.5f, 116}, {0, 118}};

// The scaled profile's segments with the distance along it to each one's start.
struct ProfileSegment {
  float ax, ay, bx, by, start, length;
};
std::vector<ProfileSegment> fountainSegments() {
  const float scale = kFountainTop / 118;
  std::vector<ProfileSegment> out;
  float total = 0;
  for (std::size_t i = 0; i + 1 < kFountainProfile.size(); ++i) {
    ProfileSegment s{kFountainProfile[i][0] * scale,     kFountainProfile[i][1] * scale,
                     kFountainProfile[i + 1][0] * scale, kFountainProfile[i + 1][1] * scale, total, 0};
    s.length = std::hypot(s.bx - s.ax, s.by - s.ay);
    total += s.length;
    out.push_back(s);
  }
  return out;
}

// How far along the profile, 0 at the foot's centre and 1 at the nozzle, its point nearest to
// (radius, height) lies.
float alongFountain(float radius, float height) {
  const std::vector<ProfileSegment> segments = fountainSegments();
  float bestDistance = 1e9f, bestAlong = 0;
  for (const ProfileSegment& s : segments) {
    const float t = clamp01(((radius - s.ax) * (s.bx - s.ax) + (height - s.ay) * (s.by - s.ay)) / (s.length * s.length));
    const float d = std::hypot(s.ax + t * (s.bx - s.ax) - radius, s.ay + t * (s.by - s.ay) - height);
    if (d < bestDistance) bestDistance = d, bestAlong = s.start + t * s.length;
  }
  return bestAlong / (segments.back().start + segments.back().length);
}

Mesh fountain() {
  Mesh m = lathe(kFountainProfile, 16, "carved");
  // The bowls hold water.
  for (std::size_t f = 0; f < m.faces.size(); ++f) {
    Point3 c = faceCentre(m, int(f)), n = faceNormal(m, int(f));
    float r = length2(c);
    if (n.z > 0 && std::fabs(n.z) > 3 * length2(n) && ((c.z > 55 && c.z < 58 && r < 41) || (c.z > 95 && r < 23)))
      m.faceMaterials[f] = "water";
  }
  transform(m, scaling(kFountainTop / 118, kFountainTop / 118, kFountainTop / 118));
  // The nozzle is the lathe's last vertex; the scene finds it by number.
  const int top = int(m.vertices.size()) - 1;
  std::swap(m.vertices[std::size_t(top)], m.vertices[kNozzleVertex]);
  for (auto& face : m.faces)
    for (int& v : face) v = v == top ? kNozzleVertex : v == kNozzleVertex ? top : v;
  m.name = "fountain";
  return m;
}

Mesh tree(const Tree& t, int number) {
  const float s = t.size;
  Mesh m = cylinder(4 * s, 0, 80 * s, 6, "bark");
  auto crown = [&](float dx, float dy, float z, float r) {
    Mesh ball = lathe({{0, -r}, {r * 0.6f, -r * 0.8f}, {r * 0.95f, -r * 0.3f}, {r, r * 0.15f}, {r * 0.8f, r * 0.6f},
                       {r * 0.4f, r * 0.92f}, {0, r}},
                      9, "leaves");
    transform(ball, then(scaling(1, 1, 0.8f), translation(dx, dy, z)));
    m.merge(ball);
  };
  crown(0, 0, 100 * s, 46 * s);
  for (int k = 0; k < 3; ++k) {
    float a = float(number) * 1.7f + float(k) * 2.1f;
    crown(30 * s * std::cos(a), 30 * s * std::sin(a), (80 + 12 * float(k)) * s, (30 + 4 * float(k)) * s);
  }
  crown(6 * s, -4 * s, 132 * s, 28 * s);
  transform(m, translation(t.at.x, t.at.y, 0));
  m.name = "tree" + std::to_string(number);
  return m;
}

// Seat, back rest and two iron frames; the sitter looks along `facing`.
Mesh bench(const Bench& b, int number) {
  Mesh m = box({-18, -5, 8}, {18, 5, 9.5f}, "wood");
  m.merge(box({-18, 4, 12}, {18, 5.5f, 19}, "wood"));
  for (float x : {-15.0f, 15.0f}) {
    m.merge(box({x - 1, -5, 0}, {x + 1, -3.5f, 8}, "iron"));
    m.merge(box({x - 1, 3.5f, 0}, {x + 1, 5, 19}, "iron"));
  }
  // Local -y is where the sitter looks.
  transform(m, then(rotationAboutZ(b.facing + pi / 2), translation(b.at.x, b.at.y, 0)));
  m.name = "bench" + std::to_string(number);
  return m;
}

Mesh lamp(Point2 at, int number) {
  Mesh m = cylinder(1.5f, 0, 72, 6, "iron");
  m.merge(box({-4, -4, 72}, {4, 4, 80}, "lamp"));
  m.merge(lathe({{0, 80}, {6, 80}, {0, 85}}, 6, "iron"));
  transform(m, translation(at.x, at.y, 0));
  m.name = "lamp" + std::to_string(number);
  return m;
}

// Clipped hedge along the edge, open where the paths leave the park.
Mesh hedge() {
  Mesh m;
  for (float a = -kParkHalf; a < kParkHalf - 1; a += 80) {
    float b = a + 80;
    auto open = [&](float at) { return a < at + 30 && b > at - 30; };
    if (!open(0)) m.merge(box({a, -kParkHalf, 0}, {b, -kParkHalf + 12, 24}, "hedge"));
    if (!open(-40)) m.merge(box({a, kParkHalf - 12, 0}, {b, kParkHalf, 24}, "hedge"));
    if (!open(-60)) m.merge(box({-kParkHalf, a, 0}, {-kParkHalf + 12, b, 24}, "hedge"));
    if (!open(560)) m.merge(box({kParkHalf - 12, a, 0}, {kParkHalf, b, 24}, "hedge"));
  }
  m.name = "hedge";
  return m;
}

// Seen from inside: faces turned inward. Reaches well below the horizon so that no black
// shows between the lawn's far edge and the sky. The texture is mapped affinely per face, so
// where the flight looks (up to about 35 degrees) faces stay near 10 degrees across: on larger
// ones the clouds bend visibly where two faces meet.
Mesh skyDome() {
  std::vector<std::array<float, 2>> profile;
  for (float degrees : {-20.0f, -5.0f, 0.0f, 4.0f, 10.0f, 16.0f, 23.0f, 31.0f, 40.0f, 50.0f, 65.0f, 80.0f}) {
    float e = degrees * pi / 180;
    profile.push_back({6000 * std::cos(e), 6000 * std::sin(e)});
  }
  profile.push_back({0, 6000});
  Mesh m = lathe(profile, 32, "sky");
  flipFaces(m);
  m.name = "sky";
  return m;
}

}  // namespace

std::vector<MeshObject> parkModels() {
  std::vector<MeshObject> out;
  auto add = [&](Mesh mesh) { out.push_back({std::move(mesh), std::nullopt, std::nullopt}); };
  add(skyDome());
  add(ground());
  Mesh plaza = disc({238, 275, 310, kPlazaRadius}, 48, 0.3f, "grass");
  plaza.name = "plaza";
  add(plaza);
  // Rings close enough together for the water's waves to bend smoothly; the first one just
  // outside the fountain's foot, so that no face reaching under the foot sorts in front of it.
  Mesh pond = disc({0, 48, 78, 108, 138, 168, 198, 222, 236}, 32, -2, "water");
  pond.name = "pond";
  add(pond);
  Mesh rim = lathe({{248, 0}, {248, 7}, {244, 10}, {228, 10}, {224, 7}, {224, -2}}, 48, "stone");
  rim.name = "rim";
  add(rim);
  add(fountain());
  int n = 0;
  for (const Tree& t : parkTrees()) add(tree(t, ++n));
  n = 0;
  for (const Bench& b : parkBenches()) add(bench(b, ++n));
  // A pair either side of the south, west and north paths where they meet the plaza. None
  // stands on the arc the camera flies low along while the jet runs (south-east to north-east),
  // where a lamp head would hang in front of the fountain's lower bowl.
  n = 0;
  for (float degrees : {260.0f, 280.0f, 170.0f, 190.0f, 80.0f, 100.0f}) {
    float a = degrees * pi / 180;
    add(lamp({330 * std::cos(a), 330 * std::sin(a)}, ++n));
  }
  add(hedge());
  for (Mesh& m : parkWoods()) add(std::move(m));
  return out;
}

std::array<float, 2> fountainProfilePoint(float along) {
  const std::vector<ProfileSegment> segments = fountainSegments();
  const float at = clamp01(along) * (segments.back().start + segments.back().length);
  for (const ProfileSegment& s : segments)
    if (at <= s.start + s.length) {
      const float t = (at - s.start) / s.length;
      return {s.ax + t * (s.bx - s.ax), s.ay + t * (s.by - s.ay)};
    }
  return {segments.back().bx, segments.back().by};
}

std::array<int, 2> parkTexel(const std::string& material, Point3 p, Point3 centre) {
  if (material == "grass")
    return {int((p.x + kParkHalf) / kGroundUnitsPerTexel), int((p.y + kParkHalf) / kGroundUnitsPerTexel)};
  // Ripples of a metre on a swell of three, bent over seven: the pond and the fountain's bowls.
  if (material == "water") {
    const auto t = waterTexel(WaterWaves{20, 60, 140, 2203}, p.x, p.y);
    return {int(std::lround(t[0])), int(std::lround(t[1]))};
  }
  if (material == "leaves") return {int((p.x + p.y * 0.6f + 4096) / 1.5f), int((4096 - p.z) / 1.5f)};
  if (material == "meadow") return meadowTexel(p);
  if (material == "woods") return woodsTexel(p, centre);
  if (material == "hedge") return {int((p.x + p.y + 4096) / 1.5f), int((4096 - p.z) / 1.5f)};
  // The sky and the fountain: u once round (kept continuous across each face); v down from the
  // zenith by parkSkyRow, or up the fountain's profile.
  float a = std::atan2(p.y, p.x), ac = std::atan2(centre.y, centre.x);
  if (length2(p) < 1) a = ac;
  if (a - ac > pi) a -= 2 * pi;
  if (ac - a > pi) a += 2 * pi;
  const float turn = (a + pi) / (2 * pi);
  if (material == "carved")
    return {int(std::lround(turn * kFountainTexels)), int(std::lround(alongFountain(length2(p), p.z) * kFountainTexels))};
  float elevation = std::atan2(p.z, length2(p)) * 180 / pi;
  if (length2(p) < 1) elevation = 90;
  return {int(std::lround(turn * kParkSkyColumns)), int(std::lround(parkSkyRow(elevation)))};
}

}  // namespace content
