// A turned, warped mapping of the water texture.
#include "water_texels.h"

#include <cmath>

#include "noise.h"

namespace content {

std::array<float, 2> waterTexel(const WaterWaves& waves, float x, float y) {
  // About 27 degrees off the axes, which no canal or view along one follows.
  constexpr float c = 0.89f, s = 0.454f;
  const float along = x * c + y * s, across = y * c - x * s;
  // The warp shifts the short waves by up to three of their lengths and the long ones by
  // more than one, in two octaves so that the bends differ in size. Faces take it corner by
  // corner, so a water face should be a fraction of `bend` across.
  auto warp = [&](std::uint32_t seed) { return 2 * fractalNoise(x / waves.bend, y / waves.bend, 2, seed) - 1; };
  return {along * 8 / waves.ripple + 24.0f * warp(waves.seed), across * 32 / waves.swell + 40.0f * warp(waves.seed + 7)};
}

}  // namespace content
