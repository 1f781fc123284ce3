// The ring station: a habitat ring with lit window bands and modules on its rim, four spokes
// to a central hub with a docking port, and a mast carrying two gridded solar wings. Built
// with its axis along z, then turned so that the axis runs along +x toward the light.
#include <cmath>
#include <numbers>

#include "intro_models.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int ringSegments = 40;

float unitZ(Point3 n) { return n.z / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z); }

// Faces of a lathe whose centres lie within |z| < band are window faces on every other
// segment, so the windows read as a row of lit panes.
void windowBand(Mesh& mesh, float zLow, float zHigh, int segments, const char* lit) {
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    Point3 c = faceCentre(mesh, int(f));
    if (c.z <= zLow || c.z >= zHigh || std::fabs(unitZ(faceNormal(mesh, int(f)))) > 0.5f) continue;
    float angle = std::atan2(c.y, c.x) + pi;
    if (int(angle / (2 * pi) * float(segments)) % 2 == 0) mesh.faceMaterials[f] = lit;
  }
}

Mesh ring() {
  Mesh rim = lathe({{560, -55}, {640, -55}, {640, -16}, {640, 16}, {640, 55}, {560, 55}, {560, 16}, {560, -16},
                    {560, -55}},
                   ringSegments, "ST_STEEL");
  for (std::size_t f = 0; f < rim.faces.size(); ++f) {
    float nz = unitZ(faceNormal(rim, int(f)));
    if (std::fabs(nz) > 0.5f) {
      float angle = std::atan2(faceCentre(rim, int(f)).y, faceCentre(rim, int(f)).x) + pi;
      rim.faceMaterials[f] = int(angle / (2 * pi) * ringSegments) % 2 ? "ST_HULL" : "ST_PANEL";
    }
  }
  windowBand(rim, -16, 16, ringSegments * 2, "ST_WINDOW");
  rim.name = "ST_ring";
  return rim;
}

Mesh modules() {
  Mesh all;
  for (int i = 0; i < 6; ++i) {
    Mesh module = lathe({{0, -90}, {30, -90}, {42, -70}, {42, -12}, {42, 12}, {42, 70}, {30, 90}, {0, 90}}, 14,
                        "ST_HULL");
    windowBand(module, -12, 12, 14, "ST_WINDOW");
    float a = (float(i) + 0.5f) * pi / 3;
    transform(module, translation(680 * std::cos(a), 680 * std::sin(a), 0));
    all.merge(module);
  }
  all.name = "ST_modules";
  return all;
}

Mesh hubAndSpokes() {
  Mesh hub = lathe({{0, -160}, {70, -160}, {110, -120}, {110, -20}, {110, 20}, {110, 120}, {70, 160}, {0, 160}}, 18,
                   "ST_HULL");
  windowBand(hub, -20, 20, 18, "ST_WINDOW");
  hub.merge(lathe({{0, 150}, {40, 150}, {40, 215}, {52, 225}, {52, 240}, {0, 240}}, 12, "ST_STEEL"));  // dock
  for (int i = 0; i < 4; ++i) {
    Mesh spoke = box({100, -16, -16}, {565, 16, 16}, "ST_STEEL");
    transform(spoke, rotationAboutZ(float(i) * pi / 2));
    hub.merge(spoke);
  }
  hub.name = "ST_hub";
  return hub;
}

// A mast out of the hub's far end with a wing of 4 x 2 cells either side.
Mesh solarWings() {
  Mesh wings = box({-14, -14, -760}, {14, 14, -160}, "ST_STEEL");
  for (float side : {-1.0f, 1.0f}) {
    wings.merge(box({side > 0 ? 14.0f : -560.0f, -8, -648}, {side > 0 ? 560.0f : -14.0f, 8, -632}, "ST_STEEL"));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) {
        float x0 = 40 + float(i) * 130, z0 = j ? -628 : -760;
        Point3 low{side > 0 ? x0 : -x0 - 120, -3, z0}, high{side > 0 ? x0 + 120 : -x0, 3, z0 + 120};
        wings.merge(box(low, high, "ST_SOLAR"));
      }
  }
  wings.name = "ST_solar";
  return wings;
}

}  // namespace

std::vector<MeshObject> stationModel() {
  std::vector<Mesh> parts = {ring(), modules(), hubAndSpokes(), solarWings()};
  std::vector<MeshObject> objects;
  for (Mesh& m : parts) {
    transform(m, rotationAboutY(pi / 2));
    objects.push_back({m, {}, {}});
  }
  return objects;
}

}  // namespace content
