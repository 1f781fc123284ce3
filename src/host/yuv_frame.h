#pragma once
// The displayed picture as the capture's encoder takes it: planar 4:2:0 in BT.601 limited range,
// made straight from video RAM through a 256-entry table. Modes narrower than 640 (and modes of
// odd size) are doubled with nearest-neighbour, so that each chroma sample is exactly one of the
// demo's pixels and colour edges stay sharp; larger modes share a chroma sample between the four
// pixels of each 2x2 block, their average.
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace pc {

class YuvFrame {
public:
    YuvFrame() = default;
    // A black frame for a mode of `width` x `height`.
    YuvFrame(int width, int height);

    // The frame's picture becomes `display`'s: black when the display shows no picture of the
    // frame's mode size, and wherever video RAM shows nothing.
    void show(const IndexedDisplay& display);

    int width() const { return width_; }  // encoded size
    int height() const { return height_; }
    // Y (width x height), then U and V (width/2 x height/2 each).
    const std::vector<uint8_t>& planes() const { return planes_; }

private:
    // For each palette index, and black at kBlackIndex: Y, Y twice, and U | V << 16 (so that
    // four chroma samples add up in one sum).
    static constexpr unsigned kBlackIndex = 256;
    struct Tables {
        uint8_t luma[257];
        uint16_t lumaPair[257];
        uint32_t chroma[257];
    };

    void fillBlack();
    // Fills the planes from `indexAt(i)`, the table entry of the mode's pixel i.
    template <typename IndexAt>
    void convert(const Tables& tables, IndexAt indexAt);

    int modeWidth_ = 0, modeHeight_ = 0;
    int scale_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> planes_;
};

}  // namespace pc
