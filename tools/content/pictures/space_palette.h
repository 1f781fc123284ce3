#pragma once
// First entries of the ramps of "space.bpl", for the intro's "slide" materials and colour maps.
namespace content {
constexpr int spaceNebula = 1, spaceStars = 33, spaceHull = 65, spaceEngine = 129, spaceWindows = 161,
              spaceSolar = 193, spaceSteel = 225;
}  // namespace content
