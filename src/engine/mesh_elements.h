#pragma once
// The vertex, face and normal records of a mesh.
#include <cstddef>
#include <memory>

#include "engine/vec3.h"

struct Face;
struct Material;

// One corner of one face that uses a vertex.
struct FaceUse {
    Face* face = nullptr;
    int corner = 0;     // 0..2
};

// Only what a frame reads and writes: two to a cache line. Projected or not is told by view.z
// (see projection.h).
struct alignas(32) Vertex {
    Vec3 local;               // mesh space
    Vec3 view{};              // camera space, this frame
    int screenX = 0;
    int screenY = 0;
};
static_assert(sizeof(Vertex) == 32);

// The faces that use one vertex, for building normals.
struct VertexUses {
    int useCount = 0;
    std::unique_ptr<FaceUse[]> uses;  // highest face index first, null when unused
};

// Texel coordinates of one face corner.
struct UV {
    int u;
    int v;
};

// A lit shading normal shared by the faces or corners that use it.
struct Normal {
    Vec3 normal;                  // unit, mesh space
    Vec3 viewNormal{};            // camera space, this frame
    Vec3* position = nullptr;     // camera-space point it shades: a vertex view or face viewCentroid
    float baseLight = 0.0f;       // baked
    float light = 0.0f;           // this frame, 0..1
    int needsLight = 0;
};

// A triangle. What projection reads of every face each frame comes first, in one cache line;
// the texels and normals only gathering reads of the faces kept.
struct alignas(64) Face {
    Vertex* v[3] = {};
    Material* material = nullptr;
    Vec3 centroid{};              // mean of the corners' local positions
    Vec3 viewCentroid{};
    int visible = 0;
    UV uv[3] = {};
    Normal* n[3] = {};            // flat faces use n[0] only
};
static_assert(offsetof(Face, visible) + sizeof(int) <= 64);
