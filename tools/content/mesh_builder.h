#pragma once
// A small mesh builder for the scene models: primitives, transforms and merging. Faces are
// wound so that cross(v1 - v0, v2 - v0) points out of the solid; the demo's renderer keeps
// exactly those faces that turn that side to the camera.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Point3 {
  float x = 0, y = 0, z = 0;
};

struct Mesh {
  std::string name;
  std::vector<Point3> vertices;
  std::vector<std::array<int, 3>> faces;
  std::vector<std::string> faceMaterials;  // one per face

  void addFace(int a, int b, int c, const std::string& material);
  void merge(const Mesh& other);
};

// cross(v1 - v0, v2 - v0) of a face (not normalised): its outward side.
Point3 faceNormal(const Mesh& mesh, int face);
// Mean of a face's corners.
Point3 faceCentre(const Mesh& mesh, int face);

// Axis-aligned box between two corners, 12 faces.
Mesh box(Point3 low, Point3 high, const std::string& material);
// Solid of revolution about the z axis: profile points (radius, z) from bottom to top,
// `segments` around. Rings of radius 0 collapse to one vertex.
Mesh lathe(const std::vector<std::array<float, 2>>& profile, int segments, const std::string& material);
// A closed cylinder along z.
Mesh cylinder(float radius, float z0, float z1, int segments, const std::string& material);
// A counter-clockwise polygon in the xy plane extruded from z0 to z1, with both caps.
Mesh extrude(const std::vector<std::array<float, 2>>& outline, float z0, float z1, const std::string& material);

// Row-vector affine transform, as the engine writes them: rows 0..2 axes, row 3 translation.
struct Transform {
  float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  Point3 apply(Point3 p) const;
};
Transform rotationAboutX(float angle);
Transform rotationAboutY(float angle);
Transform rotationAboutZ(float angle);
Transform translation(float x, float y, float z);
Transform scaling(float x, float y, float z);
Transform then(const Transform& first, const Transform& second);
void transform(Mesh& mesh, const Transform& t);

}  // namespace content
