#include "scenes/water.h"

#include <cmath>

#include "engine/material.h"
#include "gfx2d/palette.h"
#include "shell/services/clock.h"

namespace {

constexpr double kPi = 3.141592654;

}  // namespace

void setupWater(WaterSurface& water, uint8_t* texture, int size, const Palette& palette) {
    water.texture = texture;
    water.size = size;
    for (int i = 0; i < size; i++) {
        int value = int(8.0 + std::sin(i * 2.0 * kPi / size) * 8.0);
        water.wave[i] = value > 15 ? 15 : value;
    }
    for (int i = 0; i < 32; i++) water.blue[i] = uint8_t(palette.nearest(RGB{0, 0, uint8_t(8 * i)}));
}

void drawWater(const WaterSurface& water, int t) {
    const int n = water.size;
    const double a = t * kPi / 100.0 * 0.5;  // one sway every 4 s
    // sin() can come out as exactly 1.0 (at a = pi/2 to double precision), which gives 2N, one
    // past what a single subtraction brings back into the table; the remainder agrees with the
    // subtraction for every other start.
    const int c0 = int(std::sin(a) * n + n) % n;
    int r = int(std::sin(a + 0.7853981635) * n + n) % n;
    uint8_t* texel = water.texture;
    for (int y = 0; y < n; y++) {
        if (r >= n) r -= n;
        int c = c0;
        for (int x = 0; x < n; x++) {
            while (c >= n) c -= n;  // once for sizes of 4 and more
            *texel++ = water.blue[water.wave[c] + water.wave[r]];
            c += 4;
        }
        r += 1;
    }
}

void initWater(WaterSurface& water, uint8_t* texture, int size, const Palette& palette) {
    if (!texture || size < 1 || size > 256) {
        water = WaterSurface{};
        return;
    }
    setupWater(water, texture, size, palette);
    water.startClock = demo::clock();
    updateWater(water);
}

void initWaterMaterial(WaterSurface& water, const Material* material, const Palette& palette) {
    if (!material || material->textureWidth < kWaterSize || material->textureHeight < kWaterSize) {
        initWater(water, nullptr, 0, palette);
        return;
    }
    initWater(water, material->texture, kWaterSize, palette);
}

void updateWater(const WaterSurface& water) {
    if (water.size == 0) return;
    drawWater(water, demo::clock() - water.startClock);
}
