#pragma once
// Painter's order: the visible faces of a camera's world sorted far to near and filled.
#include <cstdint>
#include <vector>

#include "render/fillers.h"

class RowCoverage;
struct Camera;
struct Mesh;

using Filler = void (*)(const FillFace&, const Camera&, RowCoverage*);

// A face made ready to fill: its filler and what that reads of it.
struct FaceFill {
    Filler fill;
    FillFace face;
};

// The box of pixels a face can touch: its corners' rows, and the columns right of its leftmost
// corner up to its rightmost (edges run between the corners, and spans start right of the left
// edge).
struct FaceBox {
    int top;
    int bottom;
    int left;
    int right;
};

struct DepthEntry {
    const FaceFill* fill;  // null: the face's material draws nothing
    float depth;           // squared distance of the face's viewCentroid from the camera
    int32_t key;           // depth quantised to 0..65535 over the frame's range
    FaceBox box{};
};

// One mesh's faces that survived projection, in array order, gathered while its data is at hand
// (right after its projection, on whichever thread did that).
struct FaceBatch {
    std::vector<DepthEntry> entries;  // their fills point into `fills`
    std::vector<FaceFill> fills;
};

// Replaces batch's contents with the mesh's visible faces (none when the mesh is not in view).
void gatherFaces(const Mesh& mesh, FaceBatch& batch);

// Takes the batches' faces in the order given (meshes in list order), sorts them by descending
// key, equal keys in that order, and fills each with the filler its material selects. The
// picture is that of filling them in that order; they are filled in the reverse one, each only
// where no nearer face has drawn.
void drawFaces(Camera& camera, const FaceBatch* batches, int count);

// key = (depth - min) * 65535 / (max - min), truncated; all 0 when every depth is the same.
void quantizeDepths(DepthEntry* entries, int count);

// Stable sort by descending low 16 bits of key: the order of 16 one-bit passes, least significant
// first, each moving the entries with the bit set ahead of the others, reached in two counting
// passes of 8 bits. spare has room for count. Returns whichever of the two arrays holds the
// result (after the two passes: entries).
DepthEntry* sortByKey(DepthEntry* entries, DepthEntry* spare, int count);

// The batches' entries in collection order, keyed by quantizeDepths and ordered by sortByKey, in
// fewer passes: into `entries` (resized to their number; spare is scratch). Returns entries' data.
const DepthEntry* sortBatches(const FaceBatch* batches, int count, std::vector<DepthEntry>& entries,
                              std::vector<DepthEntry>& spare);
