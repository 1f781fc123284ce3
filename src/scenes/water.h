#pragma once
// The animated water of the city's canals and the park's pond: two crossed sine waves written
// into the texture of the scene's "water" material once per frame, on a black-to-blue ramp of
// the scene's palette. Each scene owns its surface beside the world that owns the texture, so
// a surface never outlives its texture; the city's water keeps its last waves while the park
// runs, since nothing updates it then.
//
//     WaterSurface water;
//     initWaterMaterial(water, world.findMaterial("water"), palette);   // once, at set-up
//     updateWater(water);                                               // each frame, before render
#include <cstdint>

struct Material;
struct Palette;

// The texture size the scenes use.
constexpr int kWaterSize = 32;

struct WaterSurface {
    uint8_t* texture = nullptr;  // size x size texels, row-major; owned by its material
    int size = 0;                // at most 256; 0 while the surface is off
    int wave[256] = {};          // one sine period over `size` entries, values 0..15
    uint8_t blue[32] = {};       // palette indices, black to bright blue
    int startClock = 0;          // clock() at initWater
};

// Starts the waves on `texture` (size x size texels) with the blues nearest in `palette`, and
// draws them once. A null texture or a size outside 1..256 turns the surface off instead.
void initWater(WaterSurface& water, uint8_t* texture, int size, const Palette& palette);

// The scenes' call: initWater on the texture of `material`, kWaterSize. A missing material, or
// one whose texture is smaller than kWaterSize x kWaterSize, turns the surface off, so that
// content without proper water can never make the waves write past a texture.
void initWaterMaterial(WaterSurface& water, const Material* material, const Palette& palette);

// Rewrites the texture for the current clock time; does nothing while the surface is off.
void updateWater(const WaterSurface& water);

// The tables of initWater, without the clock: `wave` for `size`, `blue` from `palette`.
void setupWater(WaterSurface& water, uint8_t* texture, int size, const Palette& palette);
// The waves `t` hundredths of a second after the start, written into water.texture.
void drawWater(const WaterSurface& water, int t);
