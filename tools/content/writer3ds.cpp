// 3DS chunk writer: each chunk's length is patched in once its contents are written.
#include "writer3ds.h"

#include <cstring>
#include <map>
#include <stdexcept>

#include "engine/chunk_ids_3ds.h"

namespace content {

namespace {

// A chunk is a 16-bit id, a 32-bit length and its contents, which may be further chunks. Each
// open() needs a close() with the offset it returned, inner chunks before outer ones, because
// close() measures up to the current end of the bytes.
class ChunkWriter {
 public:
  Bytes bytes;
  // The result is an offset rather than a pointer, since the vector may move its storage as it
  // grows.
  std::size_t open(int id) {
    put16(id);
    put32(0);
    return bytes.size() - 6;
  }
  void close(std::size_t start) {
    // The length includes the 6-byte header and all nested chunks: the version chunk, with one
    // 32-bit value, comes to 10.
    std::uint32_t length = std::uint32_t(bytes.size() - start);
    for (int i = 0; i < 4; ++i) bytes[start + 2 + i] = std::uint8_t(length >> (8 * i));
  }
  // Low byte first; bits above the 16th are lost, so callers keep counts and indices within 65535.
  void put16(int v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
  void put32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  void putFloat(float f) {
    // Copies the float's bit pattern, not its value: 1.0f goes out as 00 00 80 3F.
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(v);
  }
  void putName(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  }
};

void writeMesh(ChunkWriter& w, const MeshObject& object) {
  const Mesh& m = object.mesh;
  // Counts and indices are stored in 16 bits, so a larger mesh is refused before any of its chunks
  // is opened.
  if (m.vertices.size() > 65535 || m.faces.size() > 65535) throw std::runtime_error("mesh too large: " + m.name);
  std::size_t named = w.open(chunk3ds::kObject);
  w.putName(m.name);
  std::size_t tri = w.open(chunk3ds::kTriMesh);
  std::size_t verts = w.open(chunk3ds::kVertexList);
  w.put16(int(m.vertices.size()));
  for (const Point3& p : m.vertices) w.putFloat(p.x), w.putFloat(p.y), w.putFloat(p.z);
  w.close(verts);
  std::size_t faces = w.open(chunk3ds::kFaceList);
  w.put16(int(m.faces.size()));
  for (const auto& f : m.faces) w.put16(f[0]), w.put16(f[1]), w.put16(f[2]), w.put16(7);
  std::map<std::string, std::vector<int>> groups;  // sorted by name: same bytes every run
  // faceMaterials runs parallel to faces and must have an entry for each one. Each group lists
  // face numbers in ascending order.
  for (std::size_t i = 0; i < m.faces.size(); ++i) groups[m.faceMaterials[i]].push_back(int(i));
  for (const auto& [name, list] : groups) {
    std::size_t g = w.open(chunk3ds::kFaceMaterial);
    w.putName(name);
    w.put16(int(list.size()));
    for (int f : list) w.put16(f);
    w.close(g);
  }
  // The mapping, like the material groups, is nested in the face list chunk, which is why that one
  // stays open until after it.
  if (object.mapping) {
    std::size_t map = w.open(chunk3ds::kMapping);
    for (int i = 0; i < 22; ++i) w.bytes.push_back(0);  // map type, tiling, icon position
    for (const auto& row : object.mapping->icon)
      for (float v : row) w.putFloat(v);
    w.putFloat(1.0f);  // scaling
    w.putFloat(object.mapping->width);
    w.putFloat(object.mapping->height);
    w.close(map);
  }
  w.close(faces);
  // The matrix belongs to the triangle mesh rather than the face list, so it follows the close of
  // the latter. It is four rows of three floats, 48 bytes.
  if (object.matrix) {
    std::size_t mat = w.open(chunk3ds::kLocalMatrix);
    for (const auto& row : *object.matrix)
      for (float v : row) w.putFloat(v);
    w.close(mat);
  }
  w.close(tri);
  w.close(named);
}

void writeLight(ChunkWriter& w, const OmniLight& light) {
  std::size_t named = w.open(chunk3ds::kObject);
  w.putName(light.name);
  std::size_t l = w.open(chunk3ds::kLight);
  w.putFloat(light.position.x), w.putFloat(light.position.y), w.putFloat(light.position.z);
  std::size_t c = w.open(chunk3ds::kColourFloat);
  w.putFloat(light.colour.x), w.putFloat(light.colour.y), w.putFloat(light.colour.z);
  w.close(c);
  w.close(l);
  w.close(named);
}

}  // namespace

Bytes write3ds(const std::vector<MeshObject>& meshes, const std::vector<OmniLight>& lights) {
  ChunkWriter w;
  std::size_t main = w.open(chunk3ds::kMain);
  std::size_t version = w.open(chunk3ds::kVersion);
  w.put32(3);
  w.close(version);
  // Meshes and lights all sit inside the editor chunk, itself inside the main one, so these two
  // lengths are only known at the very end.
  std::size_t editor = w.open(chunk3ds::kEditor);
  for (const MeshObject& m : meshes) writeMesh(w, m);
  for (const OmniLight& l : lights) writeLight(w, l);
  w.close(editor);
  w.close(main);
  return w.bytes;
}

}  // namespace content
