// .mcf and .mts text writers.
#include "scene_files.h"

#include <stdexcept>

namespace content {

std::string mcfText(const std::vector<MaterialSpec>& materials) {
  std::string out;
  for (const MaterialSpec& m : materials) {
    // The name goes between quotes with no escaping, so a quote inside it would end it early.
    if (m.name.find('"') != std::string::npos) throw std::runtime_error("quote in material name");
    std::string line = "\"" + m.name + "\" " + m.shading;
    // A texture takes precedence over baseColor, which is then not written. With neither texture
    // nor colour map, a baseColor of 5 gives "solid slide 5".
    if (!m.texture.empty())
      line += " texture " + m.texture + " " + m.colorMap;
    else if (m.colorMap.empty())
      line += " solid slide " + std::to_string(m.baseColor);
    else
      line += " solid colormap " + m.colorMap + " " + std::to_string(m.baseColor);
    if (m.twoSided) line += " twosided";
    if (m.transparent && !m.texture.empty()) line += " transparent";
    out += line + "\n";
  }
  return out;
}

std::string mtsText(const std::vector<MeshAssignments>& meshes) {
  std::string out;
  for (const MeshAssignments& mesh : meshes) {
    out += "\"" + mesh.mesh + "\"\n";
    for (const FaceAssignment& r : mesh.records) {
      bool hasUv = !r.uv.empty();
      // The record's header gives one count for faces and uv lines alike, so the two lists must
      // match unless uv is empty.
      if (hasUv && r.uv.size() != r.faces.size()) throw std::runtime_error("uv count differs from face count");
      out += "\"" + r.material + "\" " + std::to_string(r.faces.size()) + " " + (hasUv ? "1" : "0") + "\n";
      for (int f : r.faces) out += std::to_string(f) + "\n";
      for (const auto& uv : r.uv) {
        for (int i = 0; i < 6; ++i) out += std::to_string(uv[i]) + (i == 5 ? "\n" : " ");
      }
    }
    out += "\"***END***\"\n";
  }
  // Each mesh closes with its own end mark and this further one closes the list, so no meshes at
  // all still gives one mark.
  return out + "\"***END***\"\n";
}

}  // namespace content
