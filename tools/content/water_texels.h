#pragma once
// Texel coordinates on the animated water texture, shared by the canals, the lagoon and the
// pond. The texture's waves repeat every 8 texels along u and every 32 along v; mapped
// straight they cross into a regular checkerboard. Here u and v are turned off the world's
// axes and bent by a slow warp, so the crossing waves curve into ripples that never line up
// with a quay or repeat across the picture.
#include <array>
#include <cstdint>

namespace content {

struct WaterWaves {
  float ripple;   // units between the short waves' crests (8 texels of u)
  float swell;    // units between the long waves' crests (32 texels of v)
  float bend;     // units over which the warp turns the waves about
  std::uint32_t seed;
};

// Texel coordinates (u, v) of the point (x, y) of the water surface.
std::array<float, 2> waterTexel(const WaterWaves& waves, float x, float y);

}  // namespace content
