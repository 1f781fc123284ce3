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
inline const std::string stationDock = "ST_DOCK";    // the docking port's cap

// The port's cap "stdock.raw": a rim of lights, a hazard ring, plating and the hatch.
IndexedImage stationDockTexture(const PaletteColors& palette);

IndexedImage stationSkinTexture(const PaletteColors& palette);

Texels stationTexels(const Mesh& mesh, int face);

// A model point as it was before the station was turned, its axis along +z.
Point3 unturned(Point3 p);

// The solar wings turn by `wingTilt` about their arm, which runs at z = `wingArm` before the
// station is turned; `wingTurn` is that turn by a given angle.
constexpr float wingArm = -640, wingTilt = 0.7853982f;
Transform wingTurn(float angle);

// The module centres on the rim, in the station's own frame.
constexpr int stationModules = 6;
constexpr float moduleOrbit = 680;
float moduleAngle(int i);

}  // namespace content
