/*
 * Builds 3DS data in memory as strings of raw bytes, from single numbers up to a whole file. Calls
 * nest from the inside out: an inner chunk is finished first and becomes part of the outer one's
 * data, so each length is known when its header is written. The functions keep no state between
 * calls, and the order in which parts are joined is the order in the file.
 */
#pragma once
// Byte builders for 3DS test files: every chunk is id (u16), length (u32, header included), data.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/chunk_ids_3ds.h"

namespace chunks {

// Low byte first, and bits above 16 are dropped: 0x1234 becomes 34 12.
inline std::string u16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string u32(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
// Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is written as 00
// 00 80 3F.
inline std::string f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return u32(bits);
}
inline std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) out += f32(f);
    return out;
}
inline std::string cstr(const std::string& s) { return s + std::string(1, '\0'); }

inline std::string chunk(unsigned id, const std::string& data) {
    // The 6 is the header itself, two bytes of id and four of length, so an empty chunk has length
    // 6.
    return u16(id) + u32(static_cast<uint32_t>(6 + data.size())) + data;
}

struct Tri {
    unsigned a, b, c;
};

// Each point needs at least three values, as the indexing is unchecked.
inline std::string vertices(const std::vector<std::vector<float>>& points) {
    std::string data = u16(static_cast<unsigned>(points.size()));
    for (const auto& p : points) data += floats({p[0], p[1], p[2]});
    return chunk(chunk3ds::kVertexList, data);
}

// Faces with their sub-chunks (material groups, mapping).
inline std::string faces(const std::vector<Tri>& tris, const std::string& subChunks = "") {
    // The count covers the triangles only, while the chunk length also takes in subChunks. One
    // triangle without sub-chunks is 2 + 8 data bytes, length 16.
    std::string data = u16(static_cast<unsigned>(tris.size()));
    for (const Tri& t : tris) data += u16(t.a) + u16(t.b) + u16(t.c) + u16(7);
    return chunk(chunk3ds::kFaceList, data + subChunks);
}

inline std::string group(const std::string& material, const std::vector<unsigned>& faceIndices) {
    std::string data = cstr(material) + u16(static_cast<unsigned>(faceIndices.size()));
    for (unsigned f : faceIndices) data += u16(f);
    return chunk(chunk3ds::kFaceMaterial, data);
}

// Mapping icon rows 0..3 and plan size (the reader scales it by 200).
inline std::string mapping(const std::vector<float>& icon12, float width, float height) {
    // With twelve icon values the data is 22 + 48 + 4 + 8 = 82 bytes; the number of values is not
    // checked here.
    std::string data(22, '\x01');
    for (float f : icon12) data += f32(f);
    return chunk(chunk3ds::kMapping, data + f32(1.0f) + floats({width, height}));
}

inline std::string meshMatrix(const std::vector<float>& rows12) {
    std::string data;
    for (float f : rows12) data += f32(f);
    return chunk(chunk3ds::kLocalMatrix, data);
}

inline std::string trimesh(const std::string& parts) { return chunk(chunk3ds::kTriMesh, parts); }
inline std::string object(const std::string& name, const std::string& parts) { return chunk(chunk3ds::kObject, cstr(name) + parts); }
inline std::string light(float x, float y, float z, const std::string& parts = "") {
    return chunk(chunk3ds::kLight, floats({x, y, z}) + parts);
}
inline std::string colour(float r, float g, float b) { return chunk(chunk3ds::kColourFloat, floats({r, g, b})); }
inline std::string file(const std::string& objects) { return chunk(chunk3ds::kMain, chunk(chunk3ds::kEditor, objects)); }

// One triangle, the usual smallest mesh.
inline std::string triangleMesh(const std::string& name, const std::string& extra = "") {
    // extra lands beside the vertex and face lists, which suits a matrix. Material groups and
    // mapping belong inside the face list, so they go through faces() instead.
    return object(name, trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faces({{0, 1, 2}}) + extra));
}

}  // namespace chunks
