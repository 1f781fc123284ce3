#pragma once
// Drifting glow blobs over a brightness buffer: the intro's logo is lit through a colour map row
// chosen by each buffer byte. Blobs brighten, dim, then reappear elsewhere.
#include <cstdint>
#include <memory>

constexpr int kBlobSize = 64;  // a blob's square, and its kernel's, is this many bytes a side

struct GlowBlob {
    int x;          // top-left of the blob's square in the target
    int y;
    int intensity;  // subtracted from the kernel: brightest at 0, invisible from 255 up
    int step;       // +1 or -1 per update step
};

struct GlowField {
    int count;
    std::unique_ptr<GlowBlob[]> blobs;
    uint8_t* target;                   // width x height bytes, the caller's
    std::unique_ptr<uint8_t[]> kernel;  // kBlobSize x kBlobSize cone
    int width;
    int height;

    // Draws three random numbers per blob, in blob order. On a target narrower or lower than a
    // blob the blobs still move but are never drawn.
    GlowField(uint8_t* target, int width, int height, int count);

    // Advances every blob `steps` times, then fills the target with min(floor, 255) and adds the
    // blobs, saturating at 255.
    void update(int steps, uint32_t floor);
};
