#pragma once
// The orbiter's skin: its two textures on the ramps of "space.bpl", the wing planform both the
// mesh and the wing texture follow, and the texel coordinates of every textured face.
#include <string>
#include <vector>

#include "image.h"
#include "palette_design.h"
#include "intro_models.h"

namespace content {

inline const std::string shuttleSkin = "SH_SKIN";  // fuselage: "shskin.raw", wrapped round it
inline const std::string shuttleWing = "SH_WING";  // wings and fin: "shwing.raw", seen from above

// The wing's leading and trailing edge x at a distance y from the fuselage's axis (10..120):
// a double delta, a steep strake to y 40 and the main wing beyond.
float wingLeadingEdge(float y);
float wingTrailingEdge(float y);

IndexedImage shuttleSkinTexture(const PaletteColors& palette);
IndexedImage shuttleWingTexture(const PaletteColors& palette);

// Texel coordinates of the orbiter's skinned faces.
Texels shuttleTexels(const Mesh& mesh, int face);

// A model point as it was before the bank, nose along +x and top along +z.
Point3 unbanked(Point3 p);

}  // namespace content
