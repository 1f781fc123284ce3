#pragma once
// The wormhole's tube, built in code: 40 rings of 16 vertices, two triangles per quad between
// neighbouring rings and segments, one normal per vertex. The faces between ring 39 and ring 0
// close it, so that rings can be moved round it as a ring buffer.
#include "engine/vec3.h"

struct Face;
struct Material;
struct Mesh;

constexpr int kTubeRings = 40;
constexpr int kTubeSegments = 16;
constexpr int kRingSpacing = 50;  // along z
// From the first ring to the last.
constexpr int kTubeLength = (kTubeRings - 1) * kRingSpacing;

// Angle of segment s round a circular ring, stored as a float; its cosine and sine are taken from
// that float at full precision.
inline float segmentAngle(int s) { return float(s * 3.1415926536 * 2.0 * 0.0625); }

// Allocates and links the vertices, faces and normals of an empty mesh (texel coordinates of a
// 64-texel tile per quad, no material, no positions yet) and adds its faces to the world's
// faceTotal.
void buildTube(Mesh& tube);
void setTubeMaterial(Mesh& tube, Material* material);
// The funnel the flight starts in (radius 1100 at z = 0 narrowing to 125 at z = 1950), then the
// face uses, the radius that keeps the tube in view, the centroids and every normal.
void shapeFunnel(Mesh& tube);

// Unit normal of a triangle from its corners' local positions, in corner order.
Vec3 faceNormal(const Face& face);
// The 16 vertex normals of ring r from the six triangles round each vertex.
void recomputeRingNormals(Mesh& tube, int r);

// The square corridor's faces: ceiling, wall, floor, wall by the side of their segment, and
// texel coordinates of 32 texels per quad counted from ring and segment indices.
void dressCorridor(Mesh& tube, Material* ceiling, Material* wall, Material* floor);
