// Emboss, glow and sparkle.
#include "shading.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace content {

DisplayPoint displayPoint(float u, float v) { return {(u - 0.5f) * 4.0f / 3.0f, v - 0.5f}; }

// Scaling u by 4/3 makes `width` the same distance on both axes; in the corners the two fades
// multiply.
float edgeFade(float u, float v, float width) {
  const float x = std::min(u, 1.0f - u) * 4.0f / 3.0f, y = std::min(v, 1.0f - v);
  return smoothstep(0.0f, width, x) * smoothstep(0.0f, width, y);
}

float emboss(const std::function<float(float, float)>& distance, float x, float y, float width) {
  float d = distance(x, y);
  // Distance is negative inside the shape, so only the rim band from -width to 0 is shaded.
  if (d > 0 || d < -width) return 1.0f;
  const float e = width * 0.25f;
  float gx = distance(x + e, y) - distance(x - e, y);
  float gy = distance(x, y + e) - distance(x, y - e);
  float len = std::hypot(gx, gy);
  // A zero gradient has no direction and would divide by zero below.
  if (len == 0) return 1.0f;
  // The outward normal is the gradient; light comes from the upper left.
  float facing = -(gx + gy) * 0.7071f / len;
  float depth = 1.0f - (-d / width);
  // Ranges from 0.1 to 1.9 at the rim; a quarter of `width` inside, facing the light, gives 1 +
  // 0.9 * 0.75 = 1.675.
  return 1.0f + facing * 0.9f * depth;
}

Color glow(Color base, Color colour, float dx, float dy, float radius) {
  float q = (dx * dx + dy * dy) / (radius * radius);
  return base + colour * std::exp(-q);
}

float sparkle(float dx, float dy, float size) {
  float ax = std::fabs(dx) / size, ay = std::fabs(dy) / size;
  float star = std::max(0.0f, 1.0f - ax * 8.0f - ay) + std::max(0.0f, 1.0f - ay * 8.0f - ax);
  float core = std::exp(-(ax * ax + ay * ay) * 30.0f);
  // The centre sums to 2 * 0.8 + 1 = 2.6, hence the clamp.
  return clamp01(star * 0.8f + core);
}

}  // namespace content
