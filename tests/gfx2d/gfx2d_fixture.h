#pragma once
// Small helpers of the 2D tests: asset files written into a scratch folder that is the current
// directory while the test runs (assets are opened by plain name), and screens in memory.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx2d/palette.h"
#include "records/screen.h"
#include "support/temp_dir.h"

namespace gfx2dtest {

using Bytes = std::vector<uint8_t>;

inline void writeFile(const std::string& name, const Bytes& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A ".bpl" announcing `announced` entries and holding `colours`.
inline Bytes bplBytes(int announced, const std::vector<RGB>& colours) {
    Bytes b{uint8_t(announced), uint8_t(announced >> 8)};
    for (const RGB& c : colours) b.insert(b.end(), {c.r, c.g, c.b});
    return b;
}

inline Bytes rawBytes(int width, int height, const Bytes& pixels) {
    Bytes b{uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8)};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The scratch folder as the current directory for the test's lifetime.
class InScratchDir : public ::testing::Test {
private:
    test::TempDir dir_;
    test::CurrentDir inside_{dir_.path()};
};

// A Screen record with its own back buffer.
struct TestScreen {
    Screen screen{};
    std::vector<uint8_t> pixels;
    TestScreen(int width, int height, uint8_t fill = 0) : pixels(size_t(width) * height, fill) {
        screen.width = width;
        screen.height = height;
        screen.buffer = pixels.data();
    }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * screen.width + x]; }
};

}  // namespace gfx2dtest
