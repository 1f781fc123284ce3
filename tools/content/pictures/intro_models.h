#pragma once
// The intro's two models, in world space as the 3DS files store them (z up): the orbiter
// centred on the origin, nose along +x and banked toward +y, and the ring station centred on
// the origin with its axis along +x. Face materials name the entries of "intro.mcf".
#include <array>
#include <optional>
#include <vector>

#include "scene_files.h"
#include "writer3ds.h"

namespace content {

std::vector<MeshObject> shuttleModel();
std::vector<MeshObject> stationModel();

// Texel coordinates of a face's corners 0..2 (u0 v0 u1 v1 u2 v2), none for untextured faces.
using Texels = std::optional<std::array<int, 6>>;
using TexelMapping = Texels (*)(const Mesh& mesh, int face);

// The model's faces by material, with texel coordinates where `texels` gives them.
std::vector<MeshAssignments> modelAssignments(const std::vector<MeshObject>& objects, TexelMapping texels);

}  // namespace content
