// Integer-hash value noise and small distance functions.
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace content {

// Hashes lattice points to repeatable pseudo-random values, which valueNoise blends and
// fractalNoise sums over octaves. No state is kept, so equal coordinates and seed give equal
// results. The distance functions are independent of the noise; polygonDistance builds on
// segmentDistance.
std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// 24 bits fit a float exactly, so the result stays below 1.
float hashUnit(int x, int y, std::uint32_t seed) { return float(hash2(x, y, seed) >> 8) / float(1 << 24); }

float valueNoise(float x, float y, std::uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // Flattens the blend at lattice points, which hides creases between cells.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int i, int j) {
    // % keeps the sign, hence the second step: with period 8, -1 becomes 7.
    if (period > 0) i = ((i % period) + period) % period, j = ((j % period) + period) % period;
    return hashUnit(i, j, seed);
  };
  float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int period) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += valueNoise(x, y, seed + std::uint32_t(o) * 101u, period) * weight;
    total += weight;
    weight *= 0.5f;
    x *= 2, y *= 2;
    // The period doubles with the coordinates, so every octave repeats over the same distance.
    if (period > 0) period *= 2;
  }
  // Keeps the range of a single octave; needs at least one octave.
  return sum / total;
}

// Swapped edges give a falling ramp; equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
  float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // A segment of no length counts as a point.
  float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

float polygonDistance(float px, float py, const float* xy, int count) {
  float best = 1e30f;
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    best = std::min(best, segmentDistance(px, py, xi, yi, xj, yj));
    // Counts edges crossed to the right of the point. The uneven comparison also rules out level
    // edges, so yj - yi is never 0 here.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -best : best;
}

}  // namespace content
