#pragma once
// The station's skin "stskin.raw" on the ramps of "space.bpl": hull plating with rows of lit
// windows, plain plating, and solar cells, and the texel coordinates of its skinned faces.
#include <string>

#include "image.h"
#include "intro_models.h"
#include "palette_design.h"

namespace content {

inline const std::string stationSkin = "ST_SKIN";    // ring, hub and modules
inline const std::string stationCells = "ST_CELLS";  // the solar wings

IndexedImage stationSkinTexture(const PaletteColors& palette);

Texels stationTexels(const Mesh& mesh, int face);

// A model point as it was before the station was turned, its axis along +z.
Point3 unturned(Point3 p);

// The module centres on the rim, in the station's own frame.
constexpr int stationModules = 6;
constexpr float moduleOrbit = 680;
float moduleAngle(int i);

}  // namespace content
