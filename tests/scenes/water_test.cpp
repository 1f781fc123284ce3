// The water surface: its tables, the waves against a plain modular reference, the starts that
// come out one past the table, and the guards for missing or small textures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/material.h"
#include "gfx2d/palette.h"
#include "scenes/water.h"

namespace {

// 256 entries, every one a distinct blue, so that texel values name the blue[] entry.
struct BluePalette {
    Palette palette{256};
    BluePalette() {
        for (int i = 0; i < 256; i++) *palette.entry(i) = RGB{uint8_t(i & 3), uint8_t(i >> 2 & 3), uint8_t(i)};
    }
};

int startIndex(double angle, int n) { return int(std::sin(angle) * n + n); }

// texel (x, y) = blue[wave[(c0 + 4x) mod N] + wave[(r0 + y) mod N]].
std::vector<uint8_t> reference(const WaterSurface& w, int t) {
    const int n = w.size;
    const double a = t * 3.141592654 / 100.0 * 0.5;
    const int c0 = startIndex(a, n) % n, r0 = startIndex(a + 0.7853981635, n) % n;
    std::vector<uint8_t> out;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) out.push_back(w.blue[w.wave[(c0 + 4 * x) % n] + w.wave[(r0 + y) % n]]);
    return out;
}

TEST(WaterTables, SineOfOnePeriodLimitedTo15AndNearestBlues) {
    BluePalette p;
    std::vector<uint8_t> texture(32 * 32);
    WaterSurface w;
    setupWater(w, texture.data(), 32, p.palette);
    EXPECT_EQ(w.wave[0], 8);
    EXPECT_EQ(w.wave[8], 15) << "8 + 8 x sin(pi/2) = 16 is limited to 15";
    EXPECT_EQ(w.wave[16], 7) << "3.141592654 is a little above pi: sin is just below 0 there";
    EXPECT_EQ(w.wave[24], 0);
    EXPECT_EQ(w.wave[4], 13);   // trunc(8 + 8 x 0.7071)
    EXPECT_EQ(w.wave[20], 2);   // trunc(8 - 5.66): toward zero
    for (int i = 0; i < 32; i++) EXPECT_EQ(w.blue[i], p.palette.nearest(RGB{0, 0, uint8_t(8 * i)})) << i;
}

// The two starts are sin x N + N, which reaches 2N where sin comes out as exactly 1.0: at
// t = 100 (columns) and t = 50 (rows) of every 400.
TEST(WaterWaves, StartsReachTwiceTheSizeWhereTheSineIsExactlyOne) {
    EXPECT_EQ(startIndex(100 * 3.141592654 / 100.0 * 0.5, 32), 64);
    EXPECT_EQ(startIndex(50 * 3.141592654 / 100.0 * 0.5 + 0.7853981635, 32), 64);
}

struct WaveCase {
    int size;
    int t;
};

class WaterWaves : public testing::TestWithParam<WaveCase> {};

TEST_P(WaterWaves, MatchTheModularReferenceAndWriteExactlySizeSquared) {
    const auto [n, t] = GetParam();
    BluePalette p;
    std::vector<uint8_t> texture(size_t(n) * n + 16, 0xEE);
    WaterSurface w;
    setupWater(w, texture.data(), n, p.palette);
    drawWater(w, t);
    std::vector<uint8_t> written(texture.begin(), texture.begin() + n * n);
    EXPECT_EQ(written, reference(w, t));
    for (size_t i = size_t(n) * n; i < texture.size(); i++) ASSERT_EQ(texture[i], 0xEE) << "wrote past the texture";
}

INSTANTIATE_TEST_SUITE_P(Times, WaterWaves,
                         testing::Values(WaveCase{32, 0}, WaveCase{32, 37}, WaveCase{32, 50}, WaveCase{32, 100},
                                         WaveCase{32, 250}, WaveCase{32, 300}, WaveCase{32, 500}, WaveCase{32, 100100},
                                         WaveCase{256, 100}, WaveCase{256, 50}, WaveCase{1, 100}, WaveCase{3, 77},
                                         WaveCase{5, 100}));

// The waves sum to 0..30: the brightest blue is never drawn, and over one period every other
// one is.
TEST(WaterWaves, UseBlues0To30) {
    BluePalette p;
    std::vector<uint8_t> texture(32 * 32);
    WaterSurface w;
    setupWater(w, texture.data(), 32, p.palette);
    std::vector<bool> seen(256);
    for (int t = 0; t < 400; t++) {
        drawWater(w, t);
        for (uint8_t texel : texture) seen[texel] = true;
    }
    EXPECT_FALSE(seen[w.blue[31]]);
    EXPECT_TRUE(seen[w.blue[0]]);
    EXPECT_TRUE(seen[w.blue[30]]);
}

// Content without proper water turns the surface off, also one that was running on another
// texture: later updates write nothing, neither there nor into the small texture.
TEST(WaterMaterial, MissingOrSmallTextureTurnsTheSurfaceOff) {
    BluePalette p;
    std::vector<uint8_t> earlier(32 * 32, 7);
    Material small(nullptr, "water");
    small.texture = new uint8_t[16 * 32];
    std::fill(small.texture, small.texture + 16 * 32, 7);
    small.textureWidth = 32;
    small.textureHeight = 16;
    const auto turnsOff = [&](const char* what, auto init) {
        WaterSurface water;
        setupWater(water, earlier.data(), 32, p.palette);
        init(water);
        EXPECT_EQ(water.texture, nullptr) << what;
        EXPECT_EQ(water.size, 0) << what;
        updateWater(water);
        for (int i = 0; i < 32 * 32; i++) ASSERT_EQ(earlier[i], 7) << what << " " << i;
        for (int i = 0; i < 16 * 32; i++) ASSERT_EQ(small.texture[i], 7) << what << " " << i;
    };
    turnsOff("no material", [&](WaterSurface& w) { initWaterMaterial(w, nullptr, p.palette); });
    turnsOff("16 rows", [&](WaterSurface& w) { initWaterMaterial(w, &small, p.palette); });
    turnsOff("size 0", [&](WaterSurface& w) { initWater(w, small.texture, 0, p.palette); });
    turnsOff("size 257", [&](WaterSurface& w) { initWater(w, small.texture, 257, p.palette); });
    turnsOff("no texture", [&](WaterSurface& w) { initWater(w, nullptr, 32, p.palette); });
}

}  // namespace
