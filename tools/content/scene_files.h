#pragma once
// Text files of the 3D scenes: material definitions (.mcf) and material assignments (.mts).
#include <array>
#include <string>
#include <vector>

namespace content {

// One .mcf line. A texture material names its .raw file; a solid one uses `colorMap` with
// `baseColor`, or a palette ramp ("slide") when colorMap is empty.
struct MaterialSpec {
  std::string name;
  std::string shading = "gouraud";  // gouraud, flat or none
  std::string texture;              // empty for solid materials
  std::string colorMap;
  int baseColor = 0;
  bool twoSided = false;
  bool transparent = false;
};

// Every line ends with a line feed: a last line without one is lost when read from the archive.
std::string mcfText(const std::vector<MaterialSpec>& materials);

struct FaceAssignment {
  std::string material;
  std::vector<int> faces;
  std::vector<std::array<int, 6>> uv;  // u0 v0 u1 v1 u2 v2 per face, or empty
};

struct MeshAssignments {
  std::string mesh;
  std::vector<FaceAssignment> records;
};

std::string mtsText(const std::vector<MeshAssignments>& meshes);

}  // namespace content
