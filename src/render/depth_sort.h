#pragma once
// Painter's order: the visible faces of a camera's world sorted far to near and filled.
#include <cstdint>

struct Camera;
struct Face;

struct DepthEntry {
    Face* face;
    float depth;  // squared distance of the face's viewCentroid from the camera
    int32_t key;  // depth quantised to 0..65535 over the frame's range
};

// Collects the faces that survived projection (meshes in list order, faces in array order),
// sorts them by descending key, equal keys in collection order, and fills each with the filler
// its material selects. The picture is that of filling them in that order; they are filled in
// the reverse one, each only where no nearer face has drawn.
void drawFaces(Camera& camera);

// key = (depth - min) * 65535 / (max - min), truncated; all 0 when every depth is the same.
void quantizeDepths(DepthEntry* entries, int count);

// Stable sort by descending low 16 bits of key: the order of 16 one-bit passes, least significant
// first, each moving the entries with the bit set ahead of the others, reached in two counting
// passes of 8 bits. spare has room for count. Returns whichever of the two arrays holds the
// result (after the two passes: entries).
DepthEntry* sortByKey(DepthEntry* entries, DepthEntry* spare, int count);
