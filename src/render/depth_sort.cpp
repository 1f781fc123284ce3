#include "render/depth_sort.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_elements.h"
#include "render/fillers.h"
#include "render/fixed_point.h"
#include "render/row_bands.h"
#include "render/row_coverage.h"
#include "render/worker_pool.h"

namespace {

constexpr float keyRange = 65535.0f;
constexpr int keyBits = 16;

// Bands per thread of the pool: more bands than threads even out a thread that starts late or
// a band whose cost was misjudged.
constexpr int kBandsPerThread = 2;

// A band's own, kept between frames so that a frame allocates nothing once the largest world has
// been seen.
struct BandScratch {
    std::vector<DepthEntry> entries;
    std::vector<DepthEntry> spare;
    RowCoverage coverage;
};

struct DepthScratch {
    std::vector<int> cut;  // the bands' first rows
    std::vector<BandScratch> bands;
};

DepthScratch& scratch() {
    static DepthScratch buffers;
    return buffers;
}

Filler fillerFor(const Material* material) {
    if (!material) return nullptr;
    if (material->surfaceModel == kSolidSurface) {
        if (material->shadingModel != kGouraudShading) return fillFlat;
        if (material->colorMap) return fillGouraudColorMap;
        return fillGouraudSlide;
    }
    if (material->surfaceModel == kTextureSurface && material->colorMap) {
        if (material->shadingModel == kGouraudShading) return fillTextureGouraud;
        return fillTextureFlat;
    }
    return nullptr;
}

}  // namespace

namespace {

constexpr int digitBits = 8;
constexpr int digits = 1 << digitBits;
using DigitCounts = std::array<int, digits>;

// The frame's depth range, folded entry by entry in collection order, and the key of a depth in it.
struct DepthRange {
    float min;
    float max;

    explicit DepthRange(float first) : min(first), max(first) {}
    void add(float depth) {
        if (depth < min) min = depth;
        if (depth > max) max = depth;
    }
};

DepthKey keyOf(const DepthRange& range) {
    return {range.max == range.min, range.min, keyRange / (range.max - range.min)};
}

// Moves `from` into `to` by descending digit at `shift`, equal digits in their order; counts[d]
// entries have digit d.
void scatterByDigit(const DepthEntry* from, DepthEntry* to, int count, int shift, DigitCounts counts) {
    int next = 0;  // larger digits first
    for (int d = digits - 1; d >= 0; --d) {
        const int n = counts[size_t(d)];
        counts[size_t(d)] = next;
        next += n;
    }
    for (int i = 0; i < count; ++i) to[counts[size_t((from[i].key >> shift) & (digits - 1))]++] = from[i];
}

}  // namespace

int32_t DepthKey::operator()(float depth) const { return same ? 0 : truncToFixedRange((depth - min) * scale); }

void quantizeDepths(DepthEntry* entries, int count) {
    DepthRange range(entries[0].depth);
    for (int i = 1; i < count; ++i) range.add(entries[i].depth);
    const DepthKey key = keyOf(range);
    for (int i = 0; i < count; ++i) entries[i].key = key(entries[i].depth);
}

DepthEntry* sortByKey(DepthEntry* entries, DepthEntry* spare, int count) {
    // Two stable passes of eight bits each order the entries exactly as sixteen stable one-bit
    // passes do (a stable sort by descending key has one result), at an eighth of the traffic.
    DepthEntry* from = entries;
    DepthEntry* to = spare;
    for (int shift = 0; shift < keyBits; shift += digitBits) {
        DigitCounts counts{};
        for (int i = 0; i < count; ++i) ++counts[size_t((from[i].key >> shift) & (digits - 1))];
        scatterByDigit(from, to, count, shift, counts);
        std::swap(from, to);
    }
    return from;
}

DepthKey depthKeyOf(const FaceBatch* batches, int count) {
    int first = 0;
    while (batches[first].entries.empty()) ++first;
    DepthRange range(batches[first].entries[0].depth);
    for (int b = first; b < count; ++b) {
        for (const DepthEntry& e : batches[b].entries) range.add(e.depth);
    }
    return keyOf(range);
}

const DepthEntry* sortBand(const FaceBatch* batches, int count, const DepthKey& key, int firstRow, int endRow,
                           std::vector<DepthEntry>& entries, std::vector<DepthEntry>& spare) {
    entries.clear();
    // Keys and both passes' digit counts in one go over the batches.
    DigitCounts low{}, high{};
    auto take = [&](const DepthEntry* from, const DepthEntry* to) {
        for (; from != to; ++from) {
            DepthEntry e = *from;
            if (!e.fill || e.box.bottom < firstRow || e.box.top >= endRow) continue;
            e.key = key(e.depth);
            // The fill record was written by the thread that gathered it: fetched now, it is here
            // when the face is filled.
            __builtin_prefetch(e.fill);
            __builtin_prefetch(reinterpret_cast<const char*>(e.fill) + 64);
            ++low[size_t(e.key & (digits - 1))];
            ++high[size_t((e.key >> digitBits) & (digits - 1))];
            entries.push_back(e);
        }
    };
    for (int b = 0; b < count; ++b) {
        const FaceBatch& batch = batches[b];
        const DepthEntry* first = batch.entries.data();
        const DepthEntry* end = first + batch.entries.size();
        for (size_t r = 0; r < batch.runs.size(); ++r) {
            if (batch.runs[r].bottom < firstRow || batch.runs[r].top >= endRow) continue;
            const DepthEntry* from = first + r * FaceBatch::kRun;
            take(from, std::min(end, from + FaceBatch::kRun));
        }
    }
    const int total = int(entries.size());
    if (spare.size() < entries.size()) spare.resize(entries.size());
    scatterByDigit(entries.data(), spare.data(), total, 0, low);
    scatterByDigit(spare.data(), entries.data(), total, digitBits, high);
    return entries.data();
}

void gatherFaces(const Mesh& mesh, FaceBatch& batch) {
    batch.entries.clear();
    batch.fills.clear();
    batch.runs.clear();
    if (!mesh.inView) return;
    // Room for every face first: the fills then stay where they are written.
    batch.entries.reserve(mesh.visibleFaces.size());
    batch.fills.reserve(mesh.visibleFaces.size());
    for (const int i : mesh.visibleFaces) {
        const Face& face = mesh.faces[i];
        const FaceFill& fill = batch.fills.emplace_back(FaceFill{fillerFor(face.material), fillFaceOf(face)});
        const Vec3& c = face.viewCentroid;
        const int y0 = face.v[0]->screenY, y1 = face.v[1]->screenY, y2 = face.v[2]->screenY;
        const int x0 = face.v[0]->screenX, x1 = face.v[1]->screenX, x2 = face.v[2]->screenX;
        const FaceBox box{std::min({y0, y1, y2}), std::max({y0, y1, y2}), std::min({x0, x1, x2}) + 1,
                          std::max({x0, x1, x2})};
        if (batch.entries.size() % FaceBatch::kRun == 0) {
            batch.runs.push_back({box.top, box.bottom});
        } else {
            batch.runs.back().top = std::min(batch.runs.back().top, box.top);
            batch.runs.back().bottom = std::max(batch.runs.back().bottom, box.bottom);
        }
        batch.entries.push_back({fill.fill ? &fill : nullptr, c.x * c.x + c.y * c.y + c.z * c.z, 0, box});
    }
}

int fillBands(int threads, bool paced) {
    // A lone paced helper has no other thread to even out with: a cut would only have it sort, and
    // set up every face across the cut, twice.
    return paced && threads == 1 ? 1 : threads * kBandsPerThread;
}

void drawFaces(Camera& camera, const FaceBatch* batches, int count) {
    int faces = 0;
    for (int b = 0; b < count; ++b) faces += int(batches[b].entries.size());
    if (faces == 0) return;
    DepthScratch& buffers = scratch();
    const DepthKey key = depthKeyOf(batches, count);
    // Near to far, each face filling only what nearer ones left open: the pixels the far-to-near
    // order gives, without drawing what it would paint over. Bands of rows sort and fill side by side.
    const int bands = fillBands(poolThreads(), poolPaced());
    cutRows(batches, count, camera.width, camera.height, bands, buffers.cut);
    if (buffers.bands.size() < size_t(bands)) buffers.bands.resize(size_t(bands));
    runJobs(bands, [&](int band) {
        BandScratch& own = buffers.bands[size_t(band)];
        const int firstRow = buffers.cut[size_t(band)], endRow = buffers.cut[size_t(band) + 1];
        if (firstRow == endRow) return;
        const DepthEntry* sorted = sortBand(batches, count, key, firstRow, endRow, own.entries, own.spare);
        own.coverage.reset(camera.width, firstRow, endRow);
        for (int i = int(own.entries.size()) - 1; i >= 0 && !own.coverage.allFull(); --i) {
            const DepthEntry& e = sorted[i];
            if (own.coverage.covers(e.box.top, e.box.bottom, e.box.left, e.box.right)) continue;  // hidden in this band
            e.fill->fill(e.fill->face, camera, &own.coverage);
        }
    });
}
