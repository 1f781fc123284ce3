// The orbiter: white hull with dark heat tiles on the belly, nose cap and leading edges,
// banded panels, dark cockpit glass, three steel engine bells glowing orange inside.
#include <cmath>
#include <numbers>

#include "intro_models.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Mirrors a mesh across the xz plane, keeping its faces turned outward.
void mirrorY(Mesh& mesh) {
  for (Point3& p : mesh.vertices) p.y = -p.y;
  for (auto& f : mesh.faces) std::swap(f[1], f[2]);
}

// Material of a fuselage face from where it sits and which way it faces (before the bank).
const char* fuselageMaterial(Point3 centre, Point3 normal) {
  float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  float nz = normal.z / length;
  if (centre.x > 178) return "SH_TILES";  // nose cap
  if (nz < -0.1f) return "SH_TILES";       // belly and lower flanks
  if (centre.x > 146 && centre.x < 166 && nz > 0.55f && nz < 0.95f) return "SH_GLASS";
  return int(std::floor((centre.x + 200) / 24)) % 2 ? "SH_HULL" : "SH_PANEL";
}

Mesh fuselage() {
  Mesh body = lathe({{0, -182}, {30, -182}, {34, -170}, {36, -150}, {36, -126}, {36, -102}, {36, -78}, {36, -54},
                     {36, -30}, {36, -6}, {36, 18}, {36, 42}, {36, 66}, {36, 90}, {35, 112}, {33, 130}, {29, 146},
                     {24, 160}, {18, 172}, {11, 182}, {5, 189}, {0, 192}},
                    20, "");
  transform(body, then(rotationAboutY(pi / 2), scaling(1, 1.0f, 0.85f)));  // along +x, a little flat
  for (std::size_t f = 0; f < body.faces.size(); ++f)
    body.faceMaterials[f] = fuselageMaterial(faceCentre(body, int(f)), faceNormal(body, int(f)));
  body.name = "SH_body";
  return body;
}

// One wing in three spanwise pieces, so that the depth sort meets no face longer than a piece.
Mesh wing(bool left) {
  auto leading = [](float y) { return 70 - 200 * (y - 30) / 135; };
  auto trailing = [](float y) { return -170 + 5 * (y - 30) / 135; };
  Mesh wing;
  const float cuts[] = {30, 75, 120, 165};
  for (int i = 0; i < 3; ++i) {
    float y0 = cuts[i], y1 = cuts[i + 1];
    float x1 = i == 2 ? -130 : leading(y1);
    wing.merge(extrude({{leading(y0), y0}, {x1, y1}, {trailing(y1), y1}, {trailing(y0), y0}}, -15, -7, ""));
  }
  for (std::size_t f = 0; f < wing.faces.size(); ++f) {
    Point3 n = faceNormal(wing, int(f));
    float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    bool top = n.z / length > 0.5f, edge = std::fabs(n.z / length) <= 0.5f;
    wing.faceMaterials[f] = top ? "SH_HULL" : (edge && n.x < 0) ? "SH_HULL" : "SH_TILES";
  }
  if (!left) mirrorY(wing);
  wing.name = left ? "SH_wingL" : "SH_wingR";
  return wing;
}

Mesh tail() {
  // Fin outline in (x, height), extruded across y and stood up on the fuselage.
  Mesh fin = extrude({{-110, 24}, {-178, 120}, {-204, 120}, {-186, 24}}, -4, 4, "SH_HULL");
  transform(fin, rotationAboutX(pi / 2));
  // Orbital engine pods either side of the fin.
  for (float side : {-1.0f, 1.0f}) {
    Mesh pod = lathe({{0, -186}, {9, -186}, {11, -176}, {11, -150}, {8, -128}, {0, -118}}, 10, "SH_PANEL");
    transform(pod, then(rotationAboutY(pi / 2), translation(0, side * 20, 24)));
    fin.merge(pod);
  }
  fin.name = "SH_tail";
  return fin;
}

// Three bells: steel outside, glowing inside, with short orange flames.
Mesh engines() {
  Mesh all;
  const float places[3][2] = {{0, 12}, {-16, -9}, {16, -9}};
  for (const auto& p : places) {
    Mesh bell = lathe({{7, 178}, {15, 212}}, 12, "SH_NOZZLE");
    Mesh glow = lathe({{15, 212}, {12, 207}, {0, 196}}, 12, "SH_CORE");
    Mesh flame = lathe({{11, 206}, {9, 226}, {0, 252}}, 12, "SH_FLAME");
    for (Mesh* m : {&bell, &glow, &flame}) {
      transform(*m, then(rotationAboutY(-pi / 2), translation(0, p[0], p[1])));
      all.merge(*m);
    }
  }
  all.name = "SH_engines";
  return all;
}

}  // namespace

std::vector<MeshObject> shuttleModel() {
  std::vector<Mesh> parts = {fuselage(), wing(true), wing(false), tail(), engines()};
  std::vector<MeshObject> objects;
  const Transform bank = rotationAboutX(-0.6f);  // top turned toward +y, where the light comes from
  for (Mesh& m : parts) {
    transform(m, bank);
    objects.push_back({m, {}, {}});
  }
  return objects;
}

}  // namespace content
