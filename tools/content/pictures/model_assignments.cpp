// The .mts records of an intro model. The scene loads its materials after the meshes, so every
// face's material and texel coordinates come from here; the 3DS groups only document them.
#include <map>

#include "intro_models.h"

namespace content {

std::vector<MeshAssignments> modelAssignments(const std::vector<MeshObject>& objects, TexelMapping texels) {
  std::vector<MeshAssignments> out;
  for (const MeshObject& o : objects) {
    std::map<std::string, FaceAssignment> byMaterial;
    for (std::size_t f = 0; f < o.mesh.faces.size(); ++f) {
      FaceAssignment& record = byMaterial[o.mesh.faceMaterials[f]];
      record.material = o.mesh.faceMaterials[f];
      record.faces.push_back(int(f));
      if (Texels uv = texels(o.mesh, int(f))) record.uv.push_back(*uv);
    }
    MeshAssignments mesh{o.mesh.name, {}};
    for (auto& [material, record] : byMaterial) {
      // A record gives coordinates for all its faces or for none.
      if (record.uv.size() != record.faces.size()) record.uv.clear();
      mesh.records.push_back(record);
    }
    out.push_back(mesh);
  }
  return out;
}

}  // namespace content
