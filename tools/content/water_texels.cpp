// A bent mapping of the water texture whose two waves run nearly the same way.
#include "water_texels.h"

#include <cmath>

#include "noise.h"

namespace content {

std::array<float, 2> waterTexel(const WaterWaves& waves, float x, float y) {
  // The point is first pushed about by a quarter of `bend`, so that the crests curve and
  // their spacing varies from place to place.
  const float b = waves.bend;
  auto noise = [&](std::uint32_t seed) { return 2 * fractalNoise(x / b, y / b, 2, waves.seed + seed) - 1; };
  const float px = x + 0.25f * b * noise(3), py = y + 0.25f * b * noise(5);
  // The swell's crests run about 27 degrees off the axes, which no canal or view along one
  // follows; the ripples' 20 degrees further round, so the two cross at a shallow angle and
  // break the crests into short ones instead of crossing into a grid of cells.
  constexpr float c = 0.89f, s = 0.454f, rc = 0.681f, rs = 0.732f;
  const float swell = py * c - px * s, ripple = py * rc - px * rs;
  return {ripple * 8 / waves.ripple + 8.0f * noise(0), swell * 32 / waves.swell + 12.0f * noise(7)};
}

}  // namespace content
