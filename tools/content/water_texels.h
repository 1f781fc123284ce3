#pragma once
// Texel coordinates on the animated water texture, shared by the canals, the lagoon and the
// pond. The texture's waves repeat every 8 texels along u and every 32 along v; mapped
// straight, or turned with u and v square to each other, they cross into a lattice of
// cells that repeats across the picture. Here both run nearly the same way, turned off the
// world's axes, and the surface is bent under them, so the water shows curving, short-crested
// swell of varying spacing that never lines up with a quay.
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
