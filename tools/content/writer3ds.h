#pragma once
// Writes the subset of the 3DS chunk format that the demo reads: named triangle meshes with
// vertices, faces, material groups, an optional mesh matrix and planar mapping, and omni
// lights with a colour.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "asset_files.h"
#include "mesh_builder.h"

namespace content {

struct Mapping3ds {
  float icon[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};  // rows 0..3
  float width = 1, height = 1;  // plan icon size; the reader multiplies by 200
};

struct MeshObject {
  Mesh mesh;  // vertices stored in world space, as the format has them
  std::optional<std::array<std::array<float, 3>, 4>> matrix;
  std::optional<Mapping3ds> mapping;
};

struct OmniLight {
  std::string name;
  Point3 position;
  Point3 colour{1, 1, 1};
};

// Throws when a mesh has more than 65535 vertices or faces.
Bytes write3ds(const std::vector<MeshObject>& meshes, const std::vector<OmniLight>& lights);

}  // namespace content
