// The intro's 3D files: "shuttle.3ds" and "station.3ds" with their assignments, the materials
// "intro.mcf" on the ramps of "space.bpl", and the camera flights "shuttle.pth" and "station.pth",
// as long as the timeline says.
#include <map>

#include "content_set.h"
#include "demo_timeline.h"
#include "intro_models.h"
#include "path_author.h"
#include "scene_files.h"
#include "space_palette.h"

namespace content {

namespace {

// The scene loads its materials after the meshes, so every face's material comes from the
// .mts file; the 3DS groups only document it.
std::vector<MeshAssignments> assignments(const std::vector<MeshObject>& objects) {
  std::vector<MeshAssignments> out;
  for (const MeshObject& o : objects) {
    std::map<std::string, std::vector<int>> byMaterial;
    for (std::size_t f = 0; f < o.mesh.faces.size(); ++f) byMaterial[o.mesh.faceMaterials[f]].push_back(int(f));
    MeshAssignments mesh{o.mesh.name, {}};
    for (auto& [material, faces] : byMaterial) mesh.records.push_back({material, faces, {}});
    out.push_back(mesh);
  }
  return out;
}

// "slide" materials: gouraud and flat faces use base .. base + 31 of a ramp, unshaded ones
// base + 31 only, so glowing parts pick their shade through the base.
std::vector<MaterialSpec> introMaterials() {
  auto slide = [](const char* name, const char* shading, int base) {
    return MaterialSpec{name, shading, "", "", base};
  };
  return {
      slide("SH_HULL", "gouraud", spaceHull + 32),   slide("SH_PANEL", "gouraud", spaceHull + 30),
      slide("SH_TILES", "gouraud", spaceHull + 1),   slide("SH_GLASS", "flat", spaceSolar),
      slide("SH_NOZZLE", "gouraud", spaceSteel),     slide("SH_CORE", "none", spaceEngine),
      slide("SH_FLAME", "none", spaceEngine - 10),   slide("ST_HULL", "gouraud", spaceHull + 32),
      slide("ST_PANEL", "gouraud", spaceHull + 27),  slide("ST_STEEL", "gouraud", spaceSteel),
      slide("ST_WINDOW", "none", spaceWindows - 10), slide("ST_SOLAR", "flat", spaceSolar),
  };
}

const Point3 up{0, 0, 1};

// Swoops in from behind on the lit side, runs alongside the hull, turns ahead of the nose and
// climbs away over it.
std::vector<CameraPose> shuttleFlight() {
  return {
      {0, {-1900, 1100, 500}, {0, 0, 0}},        {6, {-1000, 700, 260}, {0, 0, 0}},
      {11, {-420, 380, 90}, {0, 0, 0}, -0.15f},  {15, {-60, 250, 40}, {80, 0, 0}, -0.3f},
      {19, {260, 150, -160}, {60, 0, 0}, -0.2f},   {23, {560, 140, 140}, {0, 0, 0}},
      {27, {640, -180, 330}, {0, 0, 0}, 0.2f},   {31, {250, -260, 520}, {0, 0, 0}, 0.35f},
      {34, {-350, 150, 650}, {0, 0, 0}, 0.1f},   {37, {-1100, 700, 900}, {-100, 0, 0}},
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
  set.add("shuttle.mts", textBytes(mtsText(assignments(shuttle))));
  set.add("station.mts", textBytes(mtsText(assignments(station))));
  set.add("shuttle.pth", textBytes(pthText(cameraKeys(lastingFor(shuttleFlight(), timeline::kShuttleFlight), up))));
  set.add("station.pth", textBytes(pthText(cameraKeys(lastingFor(stationFlight(), timeline::kStationFlight), up))));
}

}  // namespace content
