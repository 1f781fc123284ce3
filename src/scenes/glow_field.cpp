#include "scenes/glow_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/services/random.h"

namespace {
// Range of blob corners along a side; a side not longer than a blob has one place only.
int span(int size) { return size > kBlobSize ? size - kBlobSize : 1; }

// One kernel row onto the target, saturating; a texel below the intensity adds zero. Branch-free
// on unaliased rows, so that it vectorises.
void addKernelRow(uint8_t* __restrict row, const uint8_t* __restrict shape, int intensity) {
    for (int x = 0; x < kBlobSize; x++) {
        const int v = std::max(shape[x] - intensity, 0);
        row[x] = uint8_t(std::min(row[x] + v, 255));
    }
}
}  // namespace

GlowField::GlowField(uint8_t* target, int width, int height, int count)
    : count(count),
      blobs(std::make_unique<GlowBlob[]>(size_t(count))),
      target(target),
      kernel(std::make_unique<uint8_t[]>(kBlobSize * kBlobSize)),
      width(width),
      height(height) {
    for (int i = 0; i < count; i++) {
        int r1 = demo::random();
        int r2 = demo::random();
        int r3 = demo::random();
        blobs[i] = {r1 % span(width), r2 % span(height), r3 % 512 + 256, -1};
    }
    for (int y = 0; y < kBlobSize; y++) {
        for (int x = 0; x < kBlobSize; x++) {
            float d = float(std::sqrt(double((32 - x) * (32 - x) + (32 - y) * (32 - y))) * 8.0);
            kernel[y * kBlobSize + x] = d > 255.0f ? 0 : uint8_t(int(255.0 - d));
        }
    }
}

void GlowField::update(int steps, uint32_t floor) {
    for (int i = 0; i < count; i++) {
        GlowBlob& blob = blobs[i];
        for (int s = 0; s < steps; s++) {
            blob.intensity += blob.step;
            if (blob.intensity > 255 && blob.step == 1) {
                int rx = demo::random();
                int ry = demo::random();
                blob.x = rx % span(width);
                blob.y = ry % span(height);
                blob.intensity = 255;
                blob.step = -1;
            } else if (blob.intensity < 0) {
                blob.intensity = 0;
                blob.step = 1;
            }
        }
    }
    std::memset(target, floor < 255 ? int(floor) : 255, size_t(width) * size_t(height));
    if (width < kBlobSize || height < kBlobSize) return;  // no blob fits
    for (int i = 0; i < count; i++) {
        const GlowBlob& blob = blobs[i];
        // The kernel peaks at 255, so from there up a blob adds nothing.
        if (blob.intensity >= 255) continue;
        for (int y = 0; y < kBlobSize; y++) {
            addKernelRow(target + size_t(blob.y + y) * size_t(width) + blob.x, kernel.get() + y * kBlobSize,
                         blob.intensity);
        }
    }
}
