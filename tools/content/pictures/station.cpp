// The ring station: a habitat ring and modules on its rim, four spokes to a central hub with a
// docking port, and a mast carrying two solar wings; ring, modules and hub wear the plated skin
// with its lit windows, the wings their cells. Built
// with its axis along z, then turned so that the axis runs along +x toward the light.
#include <cmath>
#include <numbers>

#include "intro_models.h"
#include "station_skin.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int ringSegments = 40;

Mesh ring() {
  Mesh rim = lathe({{560, -55}, {640, -55}, {640, -16}, {640, 16}, {640, 55}, {560, 55}, {560, 16}, {560, -16},
                    {560, -55}},
                   ringSegments, stationSkin);
  rim.name = "ST_ring";
  return rim;
}

Mesh modules() {
  Mesh all;
  for (int i = 0; i < stationModules; ++i) {
    Mesh module = lathe({{0, -90}, {30, -90}, {42, -70}, {42, -50}, {42, -12}, {42, 12}, {42, 50}, {42, 70},
                         {30, 90}, {0, 90}},
                        16, stationSkin);
    transform(module, translation(moduleOrbit * std::cos(moduleAngle(i)), moduleOrbit * std::sin(moduleAngle(i)), 0));
    all.merge(module);
  }
  all.name = "ST_modules";
  return all;
}

Mesh hubAndSpokes() {
  Mesh hub = lathe({{0, -160}, {70, -160}, {110, -120}, {110, -55}, {110, -20}, {110, 20}, {110, 55}, {110, 120},
                    {70, 160}, {0, 160}},
                   24, stationSkin);
  hub.merge(lathe({{0, 150}, {40, 150}, {40, 215}, {52, 225}, {52, 240}, {0, 240}}, 12, "ST_STEEL"));  // dock
  for (int i = 0; i < 4; ++i) {
    Mesh spoke = cylinder(15, 100, 565, 12, "ST_STEEL");
    transform(spoke, then(rotationAboutY(pi / 2), rotationAboutZ(float(i) * pi / 2)));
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
        wings.merge(box(low, high, stationCells));
      }
  }
  wings.name = "ST_solar";
  return wings;
}

}  // namespace

Point3 unturned(Point3 p) { return rotationAboutY(-pi / 2).apply(p); }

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
