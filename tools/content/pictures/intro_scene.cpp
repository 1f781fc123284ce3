// The intro's 3D files: "shuttle.3ds" and "station.3ds" with their assignments, the materials
// "intro.mcf" on the ramps of "space.bpl" with the orbiter's textures and their "intro.cmp", and the camera flights "shuttle.pth" and "station.pth",
// as long as the timeline says.
#include <algorithm>
#include <cmath>

#include "content_set.h"
#include "demo_timeline.h"
#include "intro_models.h"
#include "path_author.h"
#include "scene_files.h"
#include "shuttle_skin.h"
#include "space_palette.h"
#include "station_skin.h"

namespace content {

namespace {

// "slide" materials: gouraud and flat faces use base .. base + 31 of a ramp, unshaded ones
// base + 31 only, so glowing parts pick their shade through the base. The orbiter's and the
// station's skins are textures shaded through "intro.cmp".
std::vector<MaterialSpec> introMaterials() {
  auto slide = [](const char* name, const char* shading, int base) {
    return MaterialSpec{name, shading, "", "", base};
  };
  return {
      {shuttleSkin, "gouraud", "shskin.raw", "intro.cmp"}, {shuttleWing, "gouraud", "shwing.raw", "intro.cmp"},
      slide("SH_HULL", "gouraud", spaceHull + 32),   slide("SH_NOZZLE", "gouraud", spaceSteel),
      slide("SH_CORE", "none", spaceEngine),         slide("SH_FLAME", "none", spaceEngine - 10),
      {stationSkin, "gouraud", "stskin.raw", "intro.cmp"},   {stationCells, "flat", "stskin.raw", "intro.cmp"},
      {stationDock, "gouraud", "stdock.raw", "intro.cmp"},
      slide("ST_STEEL", "gouraud", spaceSteel),
  };
}

const Point3 up{0, 0, 1};

// A moment of the shuttle flight: where the eye is, which point it frames, how far below the
// picture's middle that point sits (a share of its distance; negative is above) and the roll.
struct Shot {
  float time;
  Point3 eye, subject;
  float drop = 0, roll = 0;
};

Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator*(Point3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Catmull-Rom through p1 and p2 at t in 0..1.
template <typename T>
T spline(T p0, T p1, T p2, T p3, float t) {
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t) +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (t * t * t)) * 0.5f;
}

// The shots as a smooth flight, one camera pose every quarter second: keys that close keep the
// engine's spline on the curve, so the framing holds between them.
std::vector<CameraPose> flightThrough(const std::vector<Shot>& shots) {
  std::vector<CameraPose> poses;
  const float end = shots.back().time;
  std::size_t k = 0;
  for (int step = 0; step * 0.25f <= end + 1e-3f; ++step) {
    const float time = std::min(step * 0.25f, end);
    while (k + 2 < shots.size() && time > shots[k + 1].time) ++k;
    const Shot& a = shots[k];
    const Shot& b = shots[k + 1];
    const Shot& before = shots[k > 0 ? k - 1 : k];
    const Shot& after = shots[std::min(k + 2, shots.size() - 1)];
    const float t = (time - a.time) / (b.time - a.time);
    const Point3 eye = spline(before.eye, a.eye, b.eye, after.eye, t);
    const Point3 subject = spline(before.subject, a.subject, b.subject, after.subject, t);
    const float drop = spline(before.drop, a.drop, b.drop, after.drop, t);
    const float roll = spline(before.roll, a.roll, b.roll, after.roll, t);
    // Looking above the subject by `drop` of its distance puts it that far below the middle.
    const Point3 view = subject - eye;
    const float distance = std::sqrt(dot(view, view));
    const Point3 forward = view * (1.0f / distance);
    Point3 lift = up - forward * dot(up, forward);
    lift = lift * (1.0f / std::sqrt(dot(lift, lift)));
    poses.push_back({time, eye, subject + lift * (drop * distance), roll});
  }
  return poses;
}

// The camera starts just ahead of the nose looking on into space and falls back over the hull,
// so the shuttle enters from below the picture. While a caption is up the shuttle keeps clear
// of the middle: low in the picture for "Presents", overhead for "a Demo", seen from below and
// to the side so that the lit flank outlines the dark belly against space, low and going away with its engines glowing for "At Dunmoral 96"; between them
// the camera swoops close along the flank and round the nose.
std::vector<Shot> shuttleShots() {
  const Point3 centre{0, 0, 0}, nose{150, 0, 0};
  return {
      {0.0f, {260, 40, 150}, {2600, 40, -200}},
      {1.0f, {-250, 90, 260}, {300, 0, -50}, 0.1f},
      {1.9f, {-680, 640, 340}, centre, 0.21f},
      {6.0f, {-280, 840, 320}, centre, 0.2f, 0.05f},
      {10.0f, {80, 920, 336}, centre, 0.2f, 0.1f},
      {12.0f, {-250, 520, 170}, centre, 0.05f, -0.1f},
      {13.2f, {-40, 300, 40}, nose, 0, -0.25f},
      {14.9f, {200, 520, -700}, centre, -0.24f, -0.1f},
      {19.0f, {80, 700, -720}, centre, -0.24f, 0},
      {23.0f, {-250, 840, -660}, centre, -0.24f, 0.1f},
      {24.5f, {120, 380, -250}, nose, 0, 0.2f},
      {26.0f, {440, 120, 20}, nose, 0, 0.35f},
      {27.5f, {150, 520, 260}, centre, 0.1f, 0.1f},
      {28.0f, {-300, 680, 360}, centre, 0.22f, 0.05f},
      {32.0f, {-820, 620, 500}, centre, 0.2f, 0},
      {37.0f, {-1120, 500, 600}, centre, 0.2f, 0},
  };
}

// Circles the lit face of the ring, dives through it between two spokes and looks back at the
// dark side with its lit windows. Through the gap the view swings round onto the hub rather
// than running on ahead, where only the solar wing and open sky would be.
std::vector<CameraPose> stationFlight() {
  const Point3 gap{0, 233, 233};  // halfway between hub and rim, between two spokes
  return {
      {0, {2600, 2200, 700}, {0, 0, 0}},
      {4, {2300, 600, 500}, {0, 0, 0}, 0.15f},
      {8, {1500, -700, 350}, {0, 0, 0}, 0.25f},
      {11, {900, 150, 300}, {-200, 233, 233}},
      {12.5f, {450, gap.y, gap.z}, {-1000, 150, 150}},
      {13.5f, {0, gap.y, gap.z}, {-100, 0, 0}},
      {14.5f, {-480, 380, 330}, {0, 0, 0}, -0.1f},
      {16, {-900, 700, 450}, {0, 0, 0}, -0.3f},
      {20, {-1700, 1500, 700}, {0, 0, 0}, -0.4f},
  };
}

}  // namespace

void addIntroModels(ContentSet& set) {
  const std::vector<MeshObject> shuttle = shuttleModel(), station = stationModel();
  set.add("shuttle.3ds", write3ds(shuttle, {}));
  set.add("station.3ds", write3ds(station, {}));
  set.add("intro.mcf", textBytes(mcfText(introMaterials())));
  const PaletteColors palette = spacePalette();
  set.addPicture("shskin.raw", shuttleSkinTexture(palette), palette);
  set.addPicture("shwing.raw", shuttleWingTexture(palette), palette);
  set.addPicture("stskin.raw", stationSkinTexture(palette), palette);
  set.addPicture("stdock.raw", stationDockTexture(palette), palette);
  // The station's windows glow on its dark side too.
  Bytes map = buildColorMap(palette);
  keepLit(map, palette, spaceWindows, 32, 0.85f);
  set.add("intro.cmp", map);
  set.add("shuttle.mts", textBytes(mtsText(modelAssignments(shuttle, shuttleTexels))));
  set.add("station.mts", textBytes(mtsText(modelAssignments(station, stationTexels))));
  set.add("shuttle.pth", textBytes(pthText(cameraKeys(lastingFor(flightThrough(shuttleShots()), timeline::kShuttleFlight), up))));
  set.add("station.pth", textBytes(pthText(cameraKeys(lastingFor(stationFlight(), timeline::kStationFlight), up))));
}

}  // namespace content
