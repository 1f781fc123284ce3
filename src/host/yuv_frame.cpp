/*
 * Converts a palette picture to planar YUV by table lookup. show() works out Y, U and V once for
 * each palette colour plus black, and convert() then walks the mode's pixels and fetches them. The
 * constructor fixes mode size, scale and plane sizes, so a display in another mode gives black.
 * The tables are rebuilt whenever a picture is converted, so a changed palette takes effect at
 * once.
 */
#include "host/yuv_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace pc {
namespace {

struct Yuv {
    uint8_t y, u, v;
};

// 128 means no colour. fillBlack() writes u over both chroma planes, so u and v must stay equal.
constexpr Yuv kBlack{16, 128, 128};

// BT.601 in limited range, the conversion ffmpeg makes from RGB by default.
Yuv toYuv(const std::array<uint8_t, 4>& rgb) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    // Pure red (255, 0, 0) has luma 76.245 and gives Y 81, U 90, V 240; white gives 235, 128, 128.
    return {uint8_t(std::lround(16 + luma * 219 / 255)), uint8_t(std::lround(128 + (b - luma) / 1.772 * 224 / 255)),
            uint8_t(std::lround(128 + (r - luma) / 1.402 * 224 / 255))};
}

}  // namespace

// Doubling makes odd sizes even, so the chroma planes are exact halves. Initialisers run in
// declaration order: scale_ must stay declared before width_ and height_, and these before
// planes_.
YuvFrame::YuvFrame(int width, int height)
    : modeWidth_(width),
      modeHeight_(height),
      scale_(width < 640 || width % 2 != 0 || height % 2 != 0 ? 2 : 1),
      width_(width * scale_),
      height_(height * scale_),
      planes_(size_t(width_) * size_t(height_) * 3 / 2) {
    fillBlack();
}

void YuvFrame::fillBlack() {
    const size_t luma = size_t(width_) * size_t(height_);
    std::fill_n(planes_.begin(), luma, kBlack.y);
    std::fill(planes_.begin() + std::ptrdiff_t(luma), planes_.end(), kBlack.u);
}

template <typename IndexAt>
void YuvFrame::convert(const Tables& tables, IndexAt indexAt) {
    const size_t width = size_t(width_), chromaWidth = width / 2;
    uint8_t* const y = planes_.data();
    uint8_t* const u = y + width * size_t(height_);
    uint8_t* const v = u + chromaWidth * size_t(height_ / 2);
    const size_t modeWidth = size_t(modeWidth_), modeHeight = size_t(modeHeight_);
    if (scale_ == 2) {
        // Each demo pixel: a 2x2 block of luma and one chroma sample of its own.
        for (size_t row = 0; row < modeHeight; ++row) {
            uint8_t* top = y + 2 * row * width;
            uint8_t* uRow = u + row * chromaWidth;
            uint8_t* vRow = v + row * chromaWidth;
            for (size_t column = 0; column < modeWidth; ++column) {
                const unsigned index = indexAt(row * modeWidth + column);
                std::memcpy(top + 2 * column, &tables.lumaPair[index], 2);
                uRow[column] = uint8_t(tables.chroma[index]);
                vRow[column] = uint8_t(tables.chroma[index] >> 16);
            }
            std::memcpy(top + width, top, width);
        }
        return;
    }
    // Each 2x2 block of demo pixels: their own luma, the average of their chroma.
    for (size_t row = 0; row < modeHeight; row += 2) {
        uint8_t* top = y + row * width;
        uint8_t* bottom = top + width;
        uint8_t* uRow = u + row / 2 * chromaWidth;
        uint8_t* vRow = v + row / 2 * chromaWidth;
        for (size_t column = 0; column < modeWidth; column += 2) {
            const size_t i = row * modeWidth + column;
            const unsigned a = indexAt(i), b = indexAt(i + 1), c = indexAt(i + modeWidth), d = indexAt(i + modeWidth + 1);
            top[column] = tables.luma[a];
            top[column + 1] = tables.luma[b];
            bottom[column] = tables.luma[c];
            bottom[column + 1] = tables.luma[d];
            // 0x20002 adds 2 to each half for rounding: U values 90, 90, 90, 128 sum to 398, and
            // 400 / 4 gives 100. A half reaches at most 1022, so U cannot carry into V.
            const uint32_t sum = tables.chroma[a] + tables.chroma[b] + tables.chroma[c] + tables.chroma[d] + 0x20002;
            uRow[column / 2] = uint8_t((sum & 0xFFFF) / 4);
            vRow[column / 2] = uint8_t((sum >> 16) / 4);
        }
    }
}

void YuvFrame::show(const IndexedDisplay& display) {
    if (display.width != modeWidth_ || display.height != modeHeight_) {
        fillBlack();
        return;
    }
    Tables tables;
    for (unsigned i = 0; i <= kBlackIndex; ++i) {
        const Yuv c = i == kBlackIndex ? kBlack : toYuv((*display.colours)[i]);
        tables.luma[i] = c.y;
        tables.lumaPair[i] = uint16_t(c.y * 0x101);
        tables.chroma[i] = c.u | uint32_t(c.v) << 16;
    }
    const uint8_t* const pixels = display.pixels;
    const size_t count = display.count;
    // A full picture needs no bounds test per pixel; otherwise pixels from count on take the black
    // entry instead of reading past the end.
    if (count == size_t(modeWidth_) * size_t(modeHeight_)) {
        convert(tables, [pixels](size_t i) { return unsigned(pixels[i]); });
    } else {
        convert(tables, [pixels, count](size_t i) { return i < count ? unsigned(pixels[i]) : kBlackIndex; });
    }
}

}  // namespace pc
