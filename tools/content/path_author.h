#pragma once
// Camera paths from eye, target and roll: each key's three angles, fed through the engine's
// fromAngles (whose middle angle is halved) and used as a camera's local matrix, make the
// camera sit at the eye and look at the target, rolled about its view axis.
#include <array>
#include <string>
#include <vector>

#include "mesh_builder.h"

namespace content {

struct CameraPose {
  float time;  // seconds since the path's start
  Point3 eye, target;
  float roll = 0;  // radians, turning the picture clockwise
};

struct PathKeyText {
  float time, x, y, z, a, b, c;
};

// The poses with their times scaled so that the last falls at `seconds`: a flight is drawn in
// its own time and given the length the timeline asks for.
std::vector<CameraPose> lastingFor(std::vector<CameraPose> poses, double seconds);

// `up` is the world direction that should appear upward on screen.
std::vector<PathKeyText> cameraKeys(const std::vector<CameraPose>& poses, Point3 up);

// Angles (a, b, c) for a rotation whose rows are the given orthonormal right, down and forward
// axes: rows = rotationX(a), then rotationY(b / 2), then rotationZ(c).
std::array<float, 3> anglesForAxes(Point3 right, Point3 down, Point3 forward);

// The .pth text: per key "dt x y z a b c", dt being the time since the previous key.
std::string pthText(const std::vector<PathKeyText>& keys);

}  // namespace content
