#include "render/depth_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_elements.h"
#include "render/fillers.h"
#include "render/fixed_point.h"
#include "render/row_coverage.h"
#include "render/worker_pool.h"

namespace {

constexpr float keyRange = 65535.0f;
constexpr int keyBits = 16;

// Kept between frames so that a frame allocates nothing once the largest world has been seen.
constexpr int kBands = 8;

struct DepthScratch {
    std::vector<DepthEntry> entries;
    std::vector<DepthEntry> spare;
    std::vector<FaceFill> gathered;  // the batches' fills, in collection order
    std::vector<FaceFill> fills;     // the sorted entries that draw something, far to near
    RowCoverage coverage[kBands];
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

void quantizeDepths(DepthEntry* entries, int count) {
    float min = entries[0].depth, max = entries[0].depth;
    for (int i = 1; i < count; ++i) {
        if (entries[i].depth < min) min = entries[i].depth;
        if (entries[i].depth > max) max = entries[i].depth;
    }
    if (max == min) {
        for (int i = 0; i < count; ++i) entries[i].key = 0;
        return;
    }
    const float scale = keyRange / (max - min);
    for (int i = 0; i < count; ++i) entries[i].key = truncToFixedRange((entries[i].depth - min) * scale);
}

DepthEntry* sortByKey(DepthEntry* entries, DepthEntry* spare, int count) {
    // Two stable passes of eight bits each order the entries exactly as sixteen stable one-bit
    // passes do (a stable sort by descending key has one result), at an eighth of the traffic.
    constexpr int digitBits = 8;
    constexpr int digits = 1 << digitBits;
    DepthEntry* from = entries;
    DepthEntry* to = spare;
    for (int shift = 0; shift < keyBits; shift += digitBits) {
        int start[digits] = {};
        for (int i = 0; i < count; ++i) ++start[(from[i].key >> shift) & (digits - 1)];
        int next = 0;  // larger digits first
        for (int d = digits - 1; d >= 0; --d) {
            const int n = start[d];
            start[d] = next;
            next += n;
        }
        for (int i = 0; i < count; ++i) to[start[(from[i].key >> shift) & (digits - 1)]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

void gatherFaces(const Mesh& mesh, FaceBatch& batch) {
    batch.entries.clear();
    batch.fills.clear();
    if (!mesh.inView) return;
    for (int i = 0; i < mesh.faceCount; ++i) {
        Face& face = mesh.faces[i];
        if (!face.visible) continue;
        const Vec3& c = face.viewCentroid;
        batch.entries.push_back({&face, c.x * c.x + c.y * c.y + c.z * c.z, 0});
        const int y0 = face.v[0]->screenY, y1 = face.v[1]->screenY, y2 = face.v[2]->screenY;
        const int x0 = face.v[0]->screenX, x1 = face.v[1]->screenX, x2 = face.v[2]->screenX;
        batch.fills.push_back({&face, fillerFor(face.material), std::min({y0, y1, y2}), std::max({y0, y1, y2}),
                               std::min({x0, x1, x2}) + 1, std::max({x0, x1, x2})});
    }
}

void drawFaces(Camera& camera, const FaceBatch* batches, int count) {
    DepthScratch& buffers = scratch();
    std::vector<DepthEntry>& entries = buffers.entries;
    std::vector<FaceFill>& gathered = buffers.gathered;
    entries.clear();
    gathered.clear();
    for (int b = 0; b < count; ++b) {
        const FaceBatch& batch = batches[b];
        for (DepthEntry entry : batch.entries) {
            entry.fill = static_cast<int32_t>(entries.size());
            entries.push_back(entry);
        }
        gathered.insert(gathered.end(), batch.fills.begin(), batch.fills.end());
    }
    const int total = static_cast<int>(entries.size());
    if (total == 0) return;
    quantizeDepths(entries.data(), total);
    if (buffers.spare.size() < entries.size()) buffers.spare.resize(entries.size());
    const DepthEntry* sorted = sortByKey(entries.data(), buffers.spare.data(), total);
    std::vector<FaceFill>& fills = buffers.fills;
    fills.clear();
    for (int i = 0; i < total; ++i) {
        const FaceFill& fill = gathered[size_t(sorted[i].fill)];
        if (fill.fill) fills.push_back(fill);
    }
    // Near to far, each face filling only what nearer ones left open: the pixels the far-to-near
    // order gives, without drawing what it would paint over. Bands of rows fill side by side.
    runJobs(kBands, [&](int band) {
        RowCoverage& coverage = buffers.coverage[band];
        const int firstRow = camera.height * band / kBands;
        const int endRow = camera.height * (band + 1) / kBands;
        coverage.reset(camera.width, firstRow, endRow);
        for (auto f = fills.rbegin(); f != fills.rend() && !coverage.allFull(); ++f) {
            if (f->bottom < firstRow || f->top >= endRow) continue;
            if (coverage.covers(f->top, f->bottom, f->left, f->right)) continue;  // hidden in this band
            f->fill(*f->face, camera, &coverage);
        }
    });
}
