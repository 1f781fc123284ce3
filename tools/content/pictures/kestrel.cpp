// Kestrel silhouette from a few polygons and ellipses, with its feathers as an engraving.
#include "kestrel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "noise.h"

namespace content {

namespace {

// Closed outline through control points, smoothed by a Catmull-Rom spline into a polygon.
std::vector<float> smoothOutline(std::initializer_list<float> points, int perSpan) {
  const std::vector<float> p(points);
  const int n = int(p.size()) / 2;
  std::vector<float> out;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < perSpan; ++k) {
      const float t = float(k) / float(perSpan);
      for (int c = 0; c < 2; ++c) {
        auto at = [&](int j) { return p[std::size_t(((j % n + n) % n) * 2 + c)]; };
        const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        out.push_back(0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                              (3 * p1 - p0 - 3 * p2 + p3) * t * t * t));
      }
    }
  return out;
}

// Right wing: from the shoulder out along the leading edge, which bows forward to the wrist
// and then sweeps back to the long pointed tip, back along the primaries with the notches
// between them, then the broad secondaries curving in to the body.
const std::vector<float> wing = smoothOutline(
    {0.06f, 0.13f, 0.22f, 0.20f, 0.40f, 0.23f, 0.58f, 0.19f, 0.76f, 0.08f, 0.90f, -0.04f, 1.00f, -0.13f,
     0.91f, -0.145f, 0.92f, -0.16f, 0.83f, -0.16f, 0.84f, -0.175f, 0.74f, -0.175f, 0.62f, -0.20f,
     0.46f, -0.22f, 0.30f, -0.21f, 0.16f, -0.18f, 0.06f, -0.12f},
    6);
// Tail: fanned a little, as when the bird hangs on the wind, its end gently rounded.
const std::vector<float> tail = smoothOutline(
    {-0.06f, -0.17f, 0.06f, -0.17f, 0.10f, -0.38f, 0.15f, -0.57f, 0.11f, -0.645f, 0.0f, -0.67f, -0.11f, -0.645f,
     -0.15f, -0.57f, -0.10f, -0.38f},
    6);
const int wingPoints = int(wing.size()) / 2;
const int tailPoints = int(tail.size()) / 2;

float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

}  // namespace

KestrelSample kestrel(float x, float y) {
  float ax = std::fabs(x);
  float body = std::min(ellipseDistance(x, y, 0, 0.02f, 0.09f, 0.3f), ellipseDistance(x, y, 0, 0.28f, 0.082f, 0.085f));
  float beak = ellipseDistance(x, y, 0, 0.35f, 0.022f, 0.028f);
  body = std::min(body, beak);
  float wings = polygonDistance(ax, y, wing.data(), wingPoints);
  float tails = polygonDistance(x, y, tail.data(), tailPoints);
  KestrelSample s{std::min({body, wings, tails}), 0, 0};
  auto line = [](float v, float width) {  // 1 on the integers, falling to 0 at `width` away
    const float d = std::fabs(v - std::round(v));
    return 1.0f - smoothstep(0.0f, width, d);
  };
  if (s.distance == wings) {
    s.part = 1;
    const float depth = -wings;  // distance in from the wing's outline
    const float angle = std::atan2(y + 0.35f, ax - 0.05f);
    if (y > 0.1f && depth < 0.09f) {
      // Coverts along the leading edge: two rows of scalloped feathers.
      const float row = depth / 0.045f;
      const float across = ax / 0.08f + 0.5f * std::floor(row);
      const float scallop = row + 0.3f * (0.5f - std::fabs(across - std::floor(across) - 0.5f));
      s.feather = line(scallop, 0.07f);
    } else {
      // Flight feathers fanning from the shoulder: a groove between each two, a shaft down each.
      const float fan = angle * 15.0f;
      s.feather = std::max(line(fan, 0.06f), 0.45f * line(fan + 0.5f, 0.035f));
    }
  } else if (s.distance == tails) {
    s.part = 2;
    const float fan = std::atan2(x, y + 0.1f) * 18.0f;
    s.feather = std::max({line(fan, 0.08f), 0.5f * line(fan + 0.5f, 0.05f), 0.6f * line((y + 0.74f) / 0.05f, 0.15f) * (y < -0.56f)});
  } else {
    // Streaked breast, and the dark moustache below the eye.
    const float streak = line(x / 0.035f, 0.12f) * line(y / 0.05f + 0.5f * std::round(x / 0.035f), 0.25f);
    const float mask = (y > 0.24f && y < 0.31f && ax > 0.035f && ax < 0.062f) ? 1.0f : 0.0f;
    s.feather = std::max(0.5f * streak * (y < 0.2f), mask);
  }
  return s;
}

}  // namespace content
