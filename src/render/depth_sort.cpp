#include "render/depth_sort.h"

#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "render/fillers.h"
#include "render/fixed_point.h"

namespace {

constexpr float keyRange = 65535.0f;
constexpr int keyBits = 16;

// Kept between frames so that a frame allocates nothing once the largest world has been seen.
struct DepthScratch {
    std::vector<DepthEntry> entries;
    std::vector<DepthEntry> spare;
};

DepthScratch& scratch() {
    static DepthScratch buffers;
    return buffers;
}

using Filler = void (*)(Face&, Camera&);

Filler fillerFor(const Material* material) {
    if (!material) return nullptr;
    if (material->surfaceModel == 0) {
        if (material->shadingModel != 2) return fillFlat;
        return material->colorMap ? fillGouraudColorMap : fillGouraudSlide;
    }
    if (material->surfaceModel == 1 && material->colorMap) {
        return material->shadingModel == 2 ? fillTextureGouraud : fillTextureFlat;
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
    int ones = 0;  // entries with the current pass's bit set; each pass counts the next bit
    for (int i = 0; i < count; ++i) ones += entries[i].key & 1;
    DepthEntry* from = entries;
    DepthEntry* to = spare;
    for (int b = 0; b < keyBits; ++b) {
        int set = 0, clear = ones, nextOnes = 0;  // the bit-clear entries go after all bit-set ones
        for (int i = 0; i < count; ++i) {
            const int key = from[i].key;
            const int bit = (key >> b) & 1;
            to[clear + ((set - clear) & -bit)] = from[i];  // no branch: the bits are unpredictable
            set += bit;
            clear += bit ^ 1;
            nextOnes += (key >> (b + 1)) & 1;
        }
        ones = nextOnes;
        std::swap(from, to);
    }
    return from;
}

void drawFaces(Camera& camera) {
    const World& world = *camera.world;
    if (world.faceTotal == 0) return;
    DepthScratch& buffers = scratch();
    std::vector<DepthEntry>& entries = buffers.entries;
    entries.clear();
    entries.reserve(static_cast<size_t>(world.faceTotal));
    for (ListEntry<Mesh>* m = world.meshes.head; m; m = m->next) {
        Mesh& mesh = *m->item;
        if (!mesh.inView) continue;
        for (int i = 0; i < mesh.faceCount; ++i) {
            Face& face = mesh.faces[i];
            if (!face.visible) continue;
            const Vec3& c = face.viewCentroid;
            entries.push_back({&face, c.x * c.x + c.y * c.y + c.z * c.z, 0});
        }
    }
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    quantizeDepths(entries.data(), count);
    if (buffers.spare.size() < entries.size()) buffers.spare.resize(entries.size());
    const DepthEntry* sorted = sortByKey(entries.data(), buffers.spare.data(), count);
    for (int i = 0; i < count; ++i) {
        Face& face = *sorted[i].face;
        if (Filler fill = fillerFor(face.material)) fill(face, camera);
    }
}
