#pragma once
// The 3DS chunk identifiers: those the reader knows (it skips every other chunk) and the version
// chunk that the content tool writes.
#include <cstdint>

namespace chunk3ds {

constexpr uint16_t kMain = 0x4D4D;           // whole file
constexpr uint16_t kVersion = 0x0002;        // file format version; skipped on reading
constexpr uint16_t kEditor = 0x3D3D;         // the scene: objects, materials, settings
constexpr uint16_t kObject = 0x4000;         // name, then one mesh, light or camera
constexpr uint16_t kTriMesh = 0x4100;
constexpr uint16_t kVertexList = 0x4110;
constexpr uint16_t kFaceList = 0x4120;
constexpr uint16_t kFaceMaterial = 0x4130;   // material name and the faces that use it
constexpr uint16_t kLocalMatrix = 0x4160;
constexpr uint16_t kMapping = 0x4170;        // planar texture mapping
constexpr uint16_t kLight = 0x4600;
constexpr uint16_t kColourFloat = 0x0010;    // r, g, b as floats
constexpr uint16_t kInvalid = 0xFFFF;        // never a real chunk: ends the read as a failure

}  // namespace chunk3ds
