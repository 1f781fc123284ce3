#pragma once
// Deterministic noise and shape helpers for procedural pictures (no global state, no
// library random numbers, so every build paints the same bytes).
#include <cstdint>

namespace content {

std::uint32_t hash2(int x, int y, std::uint32_t seed);
float hashUnit(int x, int y, std::uint32_t seed);  // 0..1

// Smooth value noise in 0..1. With period > 0 the lattice wraps every `period` units in x and
// y, so a texture sampled over one period tiles without a seam.
float valueNoise(float x, float y, std::uint32_t seed, int period = 0);
// Sum of octaves, each twice the frequency and half the weight; normalised to 0..1.
float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int period = 0);

float smoothstep(float edge0, float edge1, float x);
float clamp01(float x);

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by);

// Signed distance to a closed polygon (negative inside).
float polygonDistance(float px, float py, const float* xy, int count);

}  // namespace content
