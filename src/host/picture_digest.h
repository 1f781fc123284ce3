#pragma once
// One hash chained over presented pictures (size, video RAM's indices, the colours), so that two
// runs, or two builds of one run, can be shown to present the same pictures in the same order.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

namespace pc {

struct PictureDigest {
    uint64_t hash = 0xcbf29ce484222325u;
    size_t frames = 0;

    void addShown() {
        const IndexedDisplay shown = displayedIndices();
        const int size[2] = {shown.width, shown.height};
        add(reinterpret_cast<const uint8_t*>(size), sizeof size);
        if (shown.pixels) add(shown.pixels, shown.count);
        if (shown.colours) add(shown.colours->data()->data(), sizeof *shown.colours);
        ++frames;
    }

    // Eight bytes at a time, multiplied and their high bits folded down: the order of every byte
    // counts.
    void add(const uint8_t* bytes, size_t size) {
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            mix(word);
        }
        for (; i < size; ++i) mix(bytes[i]);
        mix(size);
    }

    void mix(uint64_t word) {
        hash = (hash ^ word) * 0x100000001b3u;
        hash ^= hash >> 29;
    }
};

}  // namespace pc
