#pragma once
// The party hall's pieces shared by its generator files: the palette layout, the textures and
// the model. Mesh coordinates: x to the right seen from the hall, y downward (floor at 700),
// z toward the stage; one unit is a centimetre.
#include <string>
#include <vector>

#include "content_set.h"
#include "scene_files.h"
#include "writer3ds.h"

namespace content {

// Ramps of 32 shades, dark to bright, after entry 0 (black).
constexpr int hallNight = 1;     // deep blue-violet: walls, floor, ceiling
constexpr int hallTeal = 33;     // monitor glow
constexpr int hallAmber = 65;    // lamps, lettering, warm accents
constexpr int hallSteel = 97;    // tables, cases, truss
constexpr int hallViolet = 129;  // banners
constexpr int hallWine = 161;    // stage skirt
constexpr int hallBeam = 193;    // spotlight beams, pale gold to white
constexpr int hallCrt = 225;     // blue screens (31 entries)

PaletteColors hallPalette();


struct HallModel {
  std::vector<MeshObject> meshes;
  std::vector<OmniLight> lights;
  std::vector<MeshAssignments> assignments;  // texel coordinates of the textured faces
};
HallModel hallModel();

// The textured materials, their files and sizes (the model needs them for texel coordinates).
struct HallTextured {
  const char* material;
  const char* file;
  int width, height;
};
inline constexpr HallTextured hallTextured[] = {
    {"floor", "hfloor.raw", 64, 64},      {"wall", "hwall.raw", 64, 64},      {"screen1", "hmon1.raw", 32, 32},
    {"screen2", "hmon2.raw", 32, 32},     {"screen3", "hmon3.raw", 32, 32},   {"banner", "hbanner.raw", 256, 64},
    {"sidebanner", "hside.raw", 64, 128}, {"speaker", "hspeak.raw", 32, 64}, {"beam", "hbeam.raw", 32, 64},
    {"skirt", "hskirt.raw", 64, 32},      {"ceiling", "hceil.raw", 64, 64},   {"monitorback", "hmonbk.raw", 32, 32},
    {"monitortop", "hmontop.raw", 32, 32}, {"casefront", "hcase.raw", 16, 32}, {"keyboard", "hkeys.raw", 16, 64},
    {"monitorside", "hmonsd.raw", 32, 32},
};
const HallTextured& hallTexturedMaterial(const std::string& material);  // throws when untextured

// The texture of one entry of hallTextured.
IndexedImage hallTexture(const HallTextured& entry, const PaletteColors& palette);

}  // namespace content
