// The ring station: a habitat ring and modules on its rim, four spokes to a central hub with a
// docking port, and a mast carrying two framed solar wings; ring, modules and hub wear the plated
// skin with its lit windows, the port's cap its markings, the wings their cells. Built with its
// axis along z, then turned so that the axis runs along +x toward the light.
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
  // The docking port: a steel collar and a low dome with the port's markings, which the light
  // meets at every angle from head-on to grazing, so it shades like the round thing it is.
  hub.merge(lathe({{0, 150}, {40, 150}, {40, 205}, {50, 212}, {54, 222}, {54, 236}}, 16, "ST_STEEL"));
  hub.merge(lathe({{54, 236}, {50, 242}, {40, 246}, {26, 248}, {24, 245}, {0, 245}}, 16, stationDock));
  for (int i = 0; i < 4; ++i) {
    Mesh spoke = cylinder(15, 100, 565, 12, "ST_STEEL");
    transform(spoke, then(rotationAboutY(pi / 2), rotationAboutZ(float(i) * pi / 2)));
    hub.merge(spoke);
  }
  hub.name = "ST_hub";
  return hub;
}

// A mast out of the hub's far end with a wing of 4 x 2 cells either side, framed by rails along
// its edges and ribs between the cells. The wings turn about their arm to face the light, so
// a camera looking along the station's axis sees their cells rather than their edges.
Mesh solarWings() {
  Mesh wings;
  for (float side : {-1.0f, 1.0f}) {
    auto span = [side](float x0, float x1) { return side > 0 ? std::array<float, 2>{x0, x1} : std::array<float, 2>{-x1, -x0}; };
    auto beam = [&](float x0, float x1, float z0, float z1, float half, const std::string& material) {
      const auto [low, high] = span(x0, x1);
      wings.merge(box({low, -half, z0}, {high, half, z1}, material));
    };
    beam(14, 560, -648, -632, 8, "ST_STEEL");  // the arm
    beam(14, 560, -766, -760, 4, "ST_STEEL");
    beam(14, 560, -508, -502, 4, "ST_STEEL");
    for (int i = 0; i <= 4; ++i) beam(32.5f + float(i) * 130, 37.5f + float(i) * 130, -766, -502, 4, "ST_STEEL");
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) {
        const float x0 = 40 + float(i) * 130, z0 = j ? -628 : -760;
        beam(x0, x0 + 120, z0, z0 + 120, 3, stationCells);
      }
  }
  transform(wings, wingTurn(wingTilt));
  wings.merge(box({-14, -14, -760}, {14, 14, -160}, "ST_STEEL"));  // the mast
  wings.name = "ST_solar";
  return wings;
}

}  // namespace

Point3 unturned(Point3 p) { return rotationAboutY(-pi / 2).apply(p); }

Transform wingTurn(float angle) { return then(then(translation(0, 0, -wingArm), rotationAboutX(angle)), translation(0, 0, wingArm)); }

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
