// The lit, textured test world against its reviewed golden image. The frame is also written
// to <build>/render/ for looking at; VANTORIN_UPDATE_GOLDEN=1 rewrites the golden image.
#include "lit_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "indexed_png.h"
#include "render/render.h"

namespace {

TEST(LitWorld, MatchesTheReviewedGoldenImage) {
    const std::string golden =
        std::string(VANTORIN_SOURCE_DIR) + "/tests/render/golden/lit_world_320x200.png";
    const std::string outDir = std::string(VANTORIN_BINARY_DIR) + "/render";
    // fopen() does not create directories, so this has to come before the first write.
    std::filesystem::create_directories(outDir);

    LitWorld scene(320, 200, 0.83f, 8);
    prelight(scene.world);
    render(*scene.camera);
    const std::vector<Rgb> palette = litWorldPalette();
    // Written before the comparison, so that a failing run still leaves its picture to look at.
    ASSERT_TRUE(writeIndexedPng(outDir + "/lit_world_320x200.png", 320, 200, scene.pixels, palette));
    // Only the exact value "1" rewrites the golden image. The test then goes on and reads the new
    // file back.
    if (const char* update = std::getenv("VANTORIN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(writeIndexedPng(golden, 320, 200, scene.pixels, palette));
    }

    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(readIndexedPng(golden, width, height, expected)) << golden;
    // The size must match before the loop below, which uses positions in `expected` to index
    // scene.pixels.
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    size_t differ = 0;
    for (size_t i = 0; i < expected.size(); ++i) differ += expected[i] != scene.pixels[i];
    EXPECT_EQ(differ, 0u) << "pixels that differ from the golden image";
}

}  // namespace
