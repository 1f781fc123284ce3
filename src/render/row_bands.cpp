#include "render/row_bands.h"

#include <algorithm>
#include <cstdint>

namespace {

// Relative costs, fitted on the city's and the park's bands (their slowest band took 2.1-2.2 and
// 1.5 times their mean with pixels at a 32nd and counted across the whole width; 1.2 now): a
// face's set-up (edges, gradients, the reads of its corners) against one of its spans, and a
// drawn pixel and a row's own walk against both.
constexpr int64_t kFaceSetUp = 16;
constexpr int64_t kFaceRow = 1;
constexpr int64_t kPixelsPerUnit = 4;
constexpr int64_t kRow = 1;

}  // namespace

void cutRows(const FaceBatch* batches, int count, int width, int height, int bands, std::vector<int>& cut) {
    // Per row: the set-ups starting there, and the changes in the number of boxes covering it and
    // in their widths.
    static std::vector<int64_t> setUps, boxes, widths;  // kept between frames; one caller at a time
    setUps.assign(size_t(height) + 1, 0);
    boxes.assign(size_t(height) + 1, 0);
    widths.assign(size_t(height) + 1, 0);
    for (int b = 0; b < count; ++b) {
        for (const DepthEntry& face : batches[b].entries) {
            if (!face.fill) continue;
            const int top = std::max(face.box.top, 0), bottom = std::min(face.box.bottom, height - 1);
            if (top > bottom) continue;
            setUps[size_t(top)] += kFaceSetUp;
            boxes[size_t(top)] += kFaceRow;
            boxes[size_t(bottom) + 1] -= kFaceRow;
            const int64_t boxWidth =
                std::max(0, std::min(face.box.right, width - 1) - std::max(face.box.left, 0) + 1);
            widths[size_t(top)] += boxWidth;
            widths[size_t(bottom) + 1] -= boxWidth;
        }
    }
    int64_t total = 0, covering = 0, covered = 0;
    for (int y = 0; y < height; ++y) {
        covering += boxes[size_t(y)];
        covered += widths[size_t(y)];
        // Each pixel is drawn once however many boxes cover it. Now the row's whole cost:
        setUps[size_t(y)] += covering + kRow + std::min<int64_t>(covered, width) / kPixelsPerUnit;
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
