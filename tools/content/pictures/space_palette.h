#pragma once
// "space.bpl" and the first entries of its ramps of "space.bpl", for the intro's "slide" materials and colour maps.
#include "palette_design.h"

namespace content {

// The whole palette, 256 entries.
PaletteColors spacePalette();

constexpr int spaceNebula = 1, spaceStars = 33, spaceHull = 65, spaceEngine = 129, spaceWindows = 161,
              spaceSolar = 193, spaceSteel = 225;
}  // namespace content
