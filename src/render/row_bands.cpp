#include "render/row_bands.h"

#include <algorithm>
#include <cstdint>

namespace {

// Relative costs, roughly measured in a city frame: a face's set-up (edges, gradients, the reads
// of its corners) against one of its spans, and the pixels of a row against both.
constexpr int64_t kFaceSetUp = 16;
constexpr int64_t kFaceRow = 1;
constexpr int kPixelsPerUnit = 32;

}  // namespace

void cutRows(const DepthEntry* faces, int count, int width, int height, int bands, std::vector<int>& cut) {
    // Per row: the set-ups starting there, and the change in the number of boxes covering it.
    static std::vector<int64_t> setUps, boxes;  // kept between frames; one caller at a time
    setUps.assign(size_t(height) + 1, 0);
    boxes.assign(size_t(height) + 1, 0);
    for (int i = 0; i < count; ++i) {
        if (!faces[i].fill) continue;
        const int top = std::max(faces[i].box.top, 0), bottom = std::min(faces[i].box.bottom, height - 1);
        if (top > bottom) continue;
        setUps[size_t(top)] += kFaceSetUp;
        boxes[size_t(top)] += kFaceRow;
        boxes[size_t(bottom) + 1] -= kFaceRow;
    }
    const int64_t rowCost = std::max(1, width / kPixelsPerUnit);
    int64_t total = 0, covering = 0;
    for (int y = 0; y < height; ++y) {
        covering += boxes[size_t(y)];
        setUps[size_t(y)] += covering + rowCost;  // now the row's whole cost
        total += setUps[size_t(y)];
    }
    cut.assign(size_t(bands) + 1, height);
    cut[0] = 0;
    int64_t sum = 0;
    int b = 1;
    for (int y = 0; y < height && b < bands; ++y) {
        sum += setUps[size_t(y)];
        // Row y closes every band whose share of the total the rows so far have reached.
        while (b < bands && sum * bands >= total * b) cut[size_t(b++)] = y + 1;
    }
}
