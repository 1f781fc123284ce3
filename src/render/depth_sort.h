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

// Rows within which some faces' boxes lie.
struct RowSpan {
    int top;
    int bottom;
};

// One mesh's faces that survived projection, in array order, gathered while its data is at hand
// (right after its projection, on whichever thread did that).
struct FaceBatch {
    static constexpr int kRun = 32;
    std::vector<DepthEntry> entries;  // their fills point into `fills`
    std::vector<FaceFill> fills;
    // Per run of kRun entries (the last may be shorter), the rows their boxes lie within, so that
    // a band passes over runs of faces elsewhere on the screen (a mesh's neighbouring faces tend to
    // lie near each other).
    std::vector<RowSpan> runs;
};

// Replaces batch's contents with the mesh's visible faces (none when the mesh is not in view).
void gatherFaces(const Mesh& mesh, FaceBatch& batch);

// Takes the batches' faces in the order given (meshes in list order), sorts them by descending
// key, equal keys in that order, and fills each with the filler its material selects. The
// picture is that of filling them in that order; they are filled in the reverse one, each only
// where no nearer face has drawn, band of rows by band, each band sorting only its own faces.
void drawFaces(Camera& camera, const FaceBatch* batches, int count);

// The bands drawFaces cuts a frame into when `threads` fill them, paced or not.
int fillBands(int threads, bool paced);

// key = (depth - min) * 65535 / (max - min), truncated; all 0 when every depth is the same.
void quantizeDepths(DepthEntry* entries, int count);

// Stable sort by descending low 16 bits of key: the order of 16 one-bit passes, least significant
// first, each moving the entries with the bit set ahead of the others, reached in two counting
// passes of 8 bits. spare has room for count. Returns whichever of the two arrays holds the
// result (after the two passes: entries).
DepthEntry* sortByKey(DepthEntry* entries, DepthEntry* spare, int count);

// The key quantizeDepths gives a depth, for the range of every entry of the batches (at least one).
struct DepthKey {
    bool same;  // every depth the same: all keys 0
    float min;
    float scale;
    int32_t operator()(float depth) const;
};
DepthKey depthKeyOf(const FaceBatch* batches, int count);

// The batches' entries with a fill whose box's rows meet rows firstRow..endRow - 1, in collection
// order, keyed by `key` and ordered by sortByKey (in fewer passes): into `entries` (resized to
// their number; spare is scratch). As the sort is stable, these are the band's faces in the order
// of the whole frame's. Returns entries' data.
const DepthEntry* sortBand(const FaceBatch* batches, int count, const DepthKey& key, int firstRow, int endRow,
                           std::vector<DepthEntry>& entries, std::vector<DepthEntry>& spare);
