// The lagoon as the first flight opens on it at 640x480: seen over the water toward the city,
// the waves stay broad enough to read as water, rather than a fine even weave of pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "pack/archive.h"
#include "render/render.h"
#include "scenes/water.h"

namespace {

TEST(CityLagoon, TheOpeningViewsShowBroadWavesNotAFineWeave) {
    PackArchive archive;
    ASSERT_EQ(archive.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
    World world;
    loadMaterials(&world, "city.mcf");
    Palette palette;
    ASSERT_EQ(palette.load("city.bpl"), 1);
    const Material* material = world.findMaterial("water");
    ASSERT_NE(material, nullptr);
    WaterSurface water;
    setupWater(water, material->texture, kWaterSize, palette);
    drawWater(water, 0);
    loadModel(world, "city.3ds", nullptr);
    ASSERT_EQ(loadMeshMaterials(&world, "city.mts"), 1);
    prelight(world);
    Path path;
    ASSERT_EQ(path.load("city1.pth"), 1);

    // The wave height of every blue the water draws (0..30), -1 for other entries.
    std::vector<int> height(256, -1);
    for (int k = 0; k < 31; k++) height[water.blue[k]] = k;
    constexpr int width = 640, rows = 480;
    std::vector<uint8_t> pixels(width * rows);
    Camera* camera = new Camera(&world, nullptr, nullptr, pixels.data(), width, rows, width, float(width), float(width));
    long change = 0, pairs = 0;
    for (float t = 1; t <= 4; t += 1) {
        Matrix pose;
        path.evaluate(t, pose);
        camera->setLocal(pose);
        render(*camera);
        for (int y = 0; y + 1 < rows; y++)
            for (int x = 0; x + 1 < width; x++) {
                const int here = height[pixels[y * width + x]], right = height[pixels[y * width + x + 1]],
                          below = height[pixels[(y + 1) * width + x]];
                if (here < 0 || right < 0 || below < 0) continue;
                change += std::abs(right - here) + std::abs(below - here);
                pairs++;
            }
    }
    ASSERT_GT(pairs, 4L * width * rows / 10) << "the water fills much of these views";
    // Mean change of wave height (0..30) from a pixel to its neighbours right and below: with
    // ripples of 1.6 m it was above 6, a weave of crests and troughs a few pixels apart.
    EXPECT_LT(double(change) / double(pairs), 5.4);
}

}  // namespace
