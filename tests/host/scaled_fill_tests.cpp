// The window's one-pass fill: indices through the table, enlarged by nearest neighbour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scaled_fill.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kPadding = 0xDEADBEEFu;

pc::PixelTable markedTable() {
    pc::PixelTable table;
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | uint32_t(i) << 8 | uint32_t(255 - i);
    return table;
}

struct Filled {
    std::vector<uint32_t> pixels;
    int stride = 0;  // in pixels; two more than the width, to catch writes past a row
    uint32_t at(int x, int y) const { return pixels[size_t(y) * stride + x]; }
};

Filled fill(const pc::IndexedDisplay& display, int width, int height) {
    Filled out;
    out.stride = width + 2;
    out.pixels.assign(size_t(out.stride) * height, kPadding);
    pc::fillScaled(display, markedTable(), kBlack, out.pixels.data(), out.stride * 4, width, height);
    return out;
}

pc::IndexedDisplay displayOf(const std::vector<uint8_t>& indices, int width, int height) {
    pc::IndexedDisplay display;
    display.width = width;
    display.height = height;
    display.pixels = indices.data();
    display.count = indices.size();
    return display;
}

// Every target pixel shows the source pixel under its top-left corner; padding stays untouched.
TEST(ScaledFill, NearestSourcePixelAtEverySize) {
    struct Case {
        int sourceW, sourceH, width, height;
    };
    const Case cases[] = {
        {800, 600, 800, 600},  // as it is
        {83, 5, 83, 5},        // as it is, rows not a multiple of eight
        {320, 200, 960, 600},  // whole factors
        {320, 200, 960, 720},  // 3 across, 3.6 down
        {800, 600, 960, 720},  // 1.2 both ways
        {640, 480, 500, 300},  // smaller than the source
    };
    const pc::PixelTable table = markedTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceW) + "x" + std::to_string(c.sourceH) + " to " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        std::vector<uint8_t> indices(size_t(c.sourceW) * c.sourceH);
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7 + i / 997);
        const Filled out = fill(displayOf(indices, c.sourceW, c.sourceH), c.width, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const int sy = int(int64_t(y) * c.sourceH / c.height);
            for (int x = 0; x < c.width; ++x) {
                const int sx = int(int64_t(x) * c.sourceW / c.width);
                if (out.at(x, y) != table[indices[size_t(sy) * c.sourceW + sx]] && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
            if ((out.at(c.width, y) != kPadding || out.at(c.width + 1, y) != kPadding) && ++wrong <= 3) {
                ADD_FAILURE() << "written past row " << y;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Whole factors repeat each pixel exactly that often; 800 to 960 repeats every fifth one twice.
TEST(ScaledFill, RepeatCountsAcrossARow) {
    struct Case {
        int sourceW, width;
        std::vector<int> firstRepeats;
    };
    const Case cases[] = {
        {320, 960, {3, 3, 3, 3, 3, 3}},
        {800, 960, {2, 1, 1, 1, 1, 2}},
        {800, 800, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceW) + " to " + std::to_string(c.width));
        std::vector<uint8_t> indices(size_t(c.sourceW));
        for (int x = 0; x < c.sourceW; ++x) indices[x] = uint8_t(x);  // neighbours always differ
        const Filled out = fill(displayOf(indices, c.sourceW, 1), c.width, 1);
        std::vector<int> repeats;
        for (int x = 0; x < c.width; ++x) {
            if (x == 0 || out.at(x, 0) != out.at(x - 1, 0)) {
                repeats.push_back(1);
            } else {
                ++repeats.back();
            }
        }
        EXPECT_EQ(int(repeats.size()), c.sourceW) << "every source pixel shows";
        repeats.resize(c.firstRepeats.size());
        EXPECT_EQ(repeats, c.firstRepeats);
    }
}

// Where video RAM ends inside the picture, or holds no indices at all, the rest is black.
TEST(ScaledFill, BlackPastTheIndices) {
    const pc::PixelTable table = markedTable();
    std::vector<uint8_t> indices(4 * 3, 9);
    for (size_t count : {size_t(12), size_t(6), size_t(5), size_t(0)}) {
        SCOPED_TRACE("count " + std::to_string(count));
        pc::IndexedDisplay display = displayOf(indices, 4, 3);
        display.count = count;
        const Filled out = fill(display, 8, 6);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const size_t source = size_t(y / 2) * 4 + size_t(x / 2);
                ASSERT_EQ(out.at(x, y), source < count ? table[9] : kBlack) << x << "," << y;
            }
        }
    }
}

}  // namespace
