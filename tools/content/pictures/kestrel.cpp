// Kestrel silhouette from a few polygons and ellipses.
#include "kestrel.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace content {

namespace {

// Right wing, from the shoulder along the leading edge to the pointed tip and back along the
// trailing edge with the notches between the primaries.
const float wing[] = {0.06f, 0.18f,  0.30f, 0.30f,  0.56f, 0.34f,  0.80f, 0.26f,  1.00f, 0.10f,
                      0.86f, 0.04f,  0.90f, -0.02f, 0.74f, -0.02f, 0.76f, -0.08f, 0.60f, -0.07f,
                      0.60f, -0.13f, 0.42f, -0.12f, 0.24f, -0.16f, 0.06f, -0.12f};
const float tail[] = {-0.07f, -0.22f, 0.07f, -0.22f, 0.16f, -0.74f, 0.08f, -0.80f, 0.0f, -0.78f, -0.08f, -0.80f, -0.16f, -0.74f};
constexpr int wingPoints = sizeof wing / sizeof wing[0] / 2;
constexpr int tailPoints = sizeof tail / sizeof tail[0] / 2;

float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

}  // namespace

KestrelSample kestrel(float x, float y) {
  float ax = std::fabs(x);
  float body = std::min(ellipseDistance(x, y, 0, 0.02f, 0.095f, 0.30f), ellipseDistance(x, y, 0, 0.31f, 0.075f, 0.085f));
  float beak = ellipseDistance(x, y, 0, 0.39f, 0.025f, 0.035f);
  body = std::min(body, beak);
  float wings = polygonDistance(ax, y, wing, wingPoints);
  float tails = polygonDistance(x, y, tail, tailPoints);
  KestrelSample s{std::min({body, wings, tails}), 0, 0};
  if (s.distance == wings) {
    s.part = 1;
    // Feathers fan out from the shoulder toward the trailing edge.
    float angle = std::atan2(y + 0.35f, ax - 0.05f);
    s.feather = 0.5f + 0.5f * std::sin(angle * 70.0f);
  } else if (s.distance == tails) {
    s.part = 2;
    float angle = std::atan2(x, y + 0.1f);
    s.feather = 0.5f + 0.5f * std::sin(angle * 60.0f);
  } else {
    s.feather = 0.5f + 0.5f * std::sin(y * 90.0f);
  }
  return s;
}

}  // namespace content
