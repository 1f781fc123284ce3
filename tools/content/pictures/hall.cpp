// The party hall "dunhall": palette and colour map, textures, materials, the model with its
// assignments, and the camera flight.
#include "demo_timeline.h"
#include "hall_flight.h"
#include "hall_parts.h"

namespace content {

// Builds the content set's entries for one 3D scene. A single 256-colour palette comes first, and
// the colour map and each texture are made from it. The materials then name that map and carry
// either a base colour or a texture file, while one model supplies the meshes, lights and texture
// assignments. The table hallTextured drives both the textures and their materials, so the file
// names agree.
PaletteColors hallPalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  // Ramps start just above black so that row 31 of the colour map finds every entry itself.
  addRamp(p, {rgb(4, 4, 12), rgb(14, 14, 40), rgb(40, 40, 100), rgb(90, 100, 190), rgb(170, 180, 255)}, 32);
  addRamp(p, {rgb(2, 8, 10), rgb(0, 50, 60), rgb(20, 150, 160), rgb(120, 240, 230), rgb(230, 255, 250)}, 32);
  addRamp(p, {rgb(12, 5, 1), rgb(90, 35, 0), rgb(220, 110, 20), rgb(255, 190, 80), rgb(255, 245, 200)}, 32);
  addRamp(p, {rgb(6, 6, 8), rgb(45, 48, 58), rgb(120, 125, 140), rgb(200, 205, 215), rgb(250, 250, 255)}, 32);
  addRamp(p, {rgb(8, 2, 10), rgb(60, 12, 70), rgb(150, 40, 160), rgb(230, 110, 220), rgb(255, 210, 250)}, 32);
  addRamp(p, {rgb(10, 2, 4), rgb(60, 6, 18), rgb(140, 20, 40), rgb(210, 70, 70), rgb(255, 170, 150)}, 32);
  addRamp(p, {rgb(20, 18, 10), rgb(90, 80, 50), rgb(200, 185, 130), rgb(255, 245, 200), rgb(255, 255, 255)}, 32);
  // One entry shorter than the other ramps: black and seven ramps of 32 already take 1 + 224 = 225
  // of the 256 places.
  addRamp(p, {rgb(0, 0, 30), rgb(10, 30, 140), rgb(60, 110, 230), rgb(200, 220, 255)}, 31);
  return p;
}

namespace {

std::vector<MaterialSpec> hallMaterials() {
  const std::string map = "dunhall.cmp";
  auto solid = [&](const char* name, const char* shading, int base) {
    return MaterialSpec{name, shading, "", map, base};
  };
  std::vector<MaterialSpec> m = {
      solid("table", "gouraud", hallSteel + 22),     solid("tableedge", "gouraud", hallSteel + 12),
      solid("monitor", "gouraud", hallSteel + 20),
      solid("case", "gouraud", hallSteel + 25),      solid("chair", "gouraud", hallViolet + 14),
      solid("stagetop", "gouraud", hallNight + 10),  solid("stageside", "gouraud", hallWine + 12),
      solid("cabinet", "gouraud", hallSteel + 7),    solid("frame", "gouraud", hallSteel + 5),
      solid("truss", "gouraud", hallSteel + 27),     solid("lamphousing", "gouraud", hallSteel + 10),
      solid("lamp", "none", hallAmber + 31),
      // The big screen: the scene gives its faces a material of its own.
      solid("canvas", "none", hallNight + 4),
  };
  for (const HallTextured& t : hallTextured) {
    std::string name = t.material;
    // The test for banner is exact, so sidebanner stays gouraud-shaded, while the prefix catches
    // screen1 to screen3.
    bool glowing = name.starts_with("screen") || name == "beam" || name == "banner";
    MaterialSpec spec{name, glowing ? "none" : "gouraud", t.file, map};
    // Each beam is a single flat triangle, so both sides must be drawn for it to show from either
    // direction.
    spec.twoSided = name == "beam";
    spec.transparent = name == "beam";
    m.push_back(spec);
  }
  return m;
}

}  // namespace

void addHall(ContentSet& set) {
  PaletteColors palette = hallPalette();
  set.add("dunhall.bpl", paletteBytes(palette));
  set.add("dunhall.cmp", buildColorMap(palette));
  for (const HallTextured& t : hallTextured) set.addPicture(t.file, hallTexture(t, palette), palette);
  set.add("dunhall.mcf", textBytes(mcfText(hallMaterials())));
  HallModel model = hallModel();
  set.add("dunhall.3ds", write3ds(model.meshes, model.lights));
  // These records refer to faces by their index in the mesh, so they must come from the same
  // HallModel as the .3ds.
  set.add("dunhall.mts", textBytes(mtsText(model.assignments)));
  // Unlike the city flights, the hand-placed poses become keys without half-second sampling.
  set.add("dunhall.pth", textBytes(pthText(cameraKeys(lastingFor(hallFlight, timeline::kHallFlight), hallUp))));
}

}  // namespace content
