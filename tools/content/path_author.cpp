// Camera orientation to path-key angles.
#include "path_author.h"

#include <cmath>
#include <cstdio>

namespace content {

namespace {
Point3 sub(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 scale(Point3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Point3 add(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 cross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The vector must not have zero length, since its length is the divisor.
Point3 unit(Point3 a) { return scale(a, 1.0f / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)); }
}  // namespace

std::array<float, 3> anglesForAxes(Point3 right, Point3 down, Point3 forward) {
  // Row 0 = (cc*ch, sc*ch, -sh), row 1.z = ch*sa, row 2.z = ch*ca.
  float h = std::asin(std::fmax(-1.0f, std::fmin(1.0f, -right.z)));
  // h lies within a quarter turn of zero, so ch is not negative and drops out of both quotients
  // without changing the quadrant.
  float c = std::atan2(right.y, right.x);
  float a = std::atan2(down.z, forward.z);
  // The middle angle is doubled to cancel the halving in fromAngles.
  return {a, 2.0f * h, c};
}

std::vector<CameraPose> lastingFor(std::vector<CameraPose> poses, double seconds) {
  // Without poses or a positive last time there is nothing to scale by, and the poses return
  // unchanged.
  if (poses.empty() || poses.back().time <= 0) return poses;
  const double stretch = seconds / poses.back().time;
  for (CameraPose& p : poses) p.time = float(p.time * stretch);
  return poses;
}

std::vector<PathKeyText> cameraKeys(const std::vector<CameraPose>& poses, Point3 up) {
  std::vector<PathKeyText> keys;
  for (const CameraPose& p : poses) {
    Point3 forward = unit(sub(p.target, p.eye));
    // The view must not run parallel to up, or this product has no direction. With up (0, 0, 1)
    // and forward (1, 0, 0), right is (0, -1, 0) and down (0, 0, -1).
    Point3 right = unit(cross(scale(up, -1.0f), forward));  // camera axes: right x down = forward
    Point3 down = cross(forward, right);
    float cr = std::cos(p.roll), sr = std::sin(p.roll);
    // Roll turns right and down within the picture plane; at a quarter turn right becomes the old
    // down, while forward stays put.
    Point3 rolledRight = add(scale(right, cr), scale(down, sr));
    Point3 rolledDown = add(scale(down, cr), scale(right, -sr));
    auto angles = anglesForAxes(rolledRight, rolledDown, forward);
    keys.push_back({p.time, p.eye.x, p.eye.y, p.eye.z, angles[0], angles[1], angles[2]});
  }
  return keys;
}

std::string pthText(const std::vector<PathKeyText>& keys) {
  std::string out;
  float previous = 0;
  char line[256];
  for (const PathKeyText& k : keys) {
    // Times 0, 2 and 5 are written as 0, 2 and 3.
    std::snprintf(line, sizeof line, "%g %g %g %g %g %g %g\n", double(k.time - previous), double(k.x), double(k.y),
                  double(k.z), double(k.a), double(k.b), double(k.c));
    previous = k.time;
    out += line;
  }
  return out;
}

}  // namespace content
