// The hall scene: the feedback canvas (its size, its faces, its copy of the frame) and whole
// runs of the scene on the headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "records/screen.h"
#include "scene_harness.h"
#include "scenes/hall.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

TEST(HallCanvas, IsTheLargestPowerOfTwoWithinHalfTheScreen) {
    struct Case {
        int n, extent;
    };
    const Case cases[] = {{160, 128}, {100, 64}, {320, 256}, {240, 128}, {400, 256}, {300, 256},
                          {1, 1},     {2, 2},    {3, 2},     {0, 0},     {-4, 0}};
    for (const Case& c : cases) EXPECT_EQ(hallCanvasExtent(c.n), c.extent) << c.n;
}

// A mesh of four faces: two on "canvas", one on a material of another name, one on a nameless
// scene-made material.
struct CanvasWorld {
    World world;
    Material* loaded = new Material(&world, "canvas");
    Material* other = new Material(&world, "Canvas");
    Material* nameless = new Material(&world, nullptr);
    Material* canvas = new Material(&world, nullptr);
    Mesh* mesh = new Mesh(&world, "screen", nullptr);

    CanvasWorld(int cw, int ch) {
        canvas->textureWidth = cw;
        canvas->textureHeight = ch;
        const Vec3 corners[] = {{360, 145, 0}, {790, 145, 0}, {790, 470, 0}, {360, 470, 0}, {575, 307.5f, 0}, {400, 200, 0}};
        mesh->vertexCount = 6;
        mesh->vertices = std::make_unique<Vertex[]>(6);
        for (int i = 0; i < 6; i++) mesh->vertices[i].local = corners[i];
        mesh->faceCount = 4;
        mesh->faces = std::make_unique<Face[]>(4);
        const int corner[4][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 0}, {4, 5, 1}};
        Material* materials[4] = {loaded, loaded, other, nameless};
        for (int f = 0; f < 4; f++) {
            for (int k = 0; k < 3; k++) mesh->faces[f].v[k] = &mesh->vertices[corner[f][k]];
            mesh->faces[f].material = materials[f];
            mesh->faces[f].uv[0] = {7, 7};
        }
        world.faceTotal += 4;
        mesh->buildVertexUses();
        mesh->computeCentroids();
        mesh->computeRadius();
        mesh->buildNormals(1.0f);
    }
};

TEST(HallCanvas, FacesNamedCanvasSpanTheWholeTexture) {
    for (auto [cw, ch] : {std::pair{128, 64}, std::pair{256, 128}}) {
        CanvasWorld w(cw, ch);
        EXPECT_EQ(mapCanvasFaces(w.world, w.canvas), 2);
        const Face* f = w.mesh->faces.get();
        EXPECT_EQ(f[0].material, w.canvas);
        EXPECT_EQ(f[1].material, w.canvas);
        EXPECT_EQ(f[0].uv[0].u, 0);
        EXPECT_EQ(f[0].uv[0].v, 0);
        EXPECT_EQ(f[0].uv[1].u, 0);
        EXPECT_EQ(f[0].uv[1].v, ch);
        EXPECT_EQ(f[0].uv[2].u, cw);
        EXPECT_EQ(f[0].uv[2].v, ch);
        EXPECT_EQ(f[1].uv[2].u, cw);
        EXPECT_EQ(f[1].uv[2].v, 0);
        // The names are exact: the others keep their materials and coordinates.
        EXPECT_EQ(f[2].material, w.other);
        EXPECT_EQ(f[3].material, w.nameless);
        EXPECT_EQ(f[2].uv[0].u, 7);
        EXPECT_EQ(f[3].uv[0].u, 7);
    }
}

TEST(HallCanvas, CoordinatesTruncateTowardZero) {
    CanvasWorld w(128, 64);
    // (575 - 360) * 128 / 430 = 64 exactly; (307.5 - 145) * 64 / 325 = 32 exactly; a point
    // left of and above the area gives negative coordinates truncated toward zero.
    w.mesh->vertices[4].local = {575, 307.5f, 0};
    w.mesh->vertices[0].local = {359, 144, 0};
    w.mesh->faces[2].material = w.loaded;
    mapCanvasFaces(w.world, w.canvas);
    EXPECT_EQ(w.mesh->faces[2].uv[0].u, 64);
    EXPECT_EQ(w.mesh->faces[2].uv[0].v, 32);
    EXPECT_EQ(w.mesh->faces[2].uv[2].u, 0);  // -0.297 -> 0
    EXPECT_EQ(w.mesh->faces[2].uv[2].v, 0);
    // (400 - 360) * 128 / 430 = 11.9; (200 - 145) * 64 / 325 = 10.8
    EXPECT_EQ(w.mesh->faces[2].uv[1].u, 11);
    EXPECT_EQ(w.mesh->faces[2].uv[1].v, 10);
}

TEST(HallCanvas, CopiesEveryOtherPixelOfTheTopLeft) {
    Screen screen{};
    screen.width = 320;
    screen.height = 200;
    std::vector<uint8_t> pixels(320 * 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) pixels[size_t(y) * 320 + size_t(x)] = uint8_t(x * 3 + y * 7);
    screen.buffer = pixels.data();
    std::vector<uint8_t> canvas(128 * 64, 0);
    copyCanvas(screen, canvas.data(), 128, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++) ASSERT_EQ(canvas[size_t(y) * 128 + size_t(x)], uint8_t(2 * x * 3 + 2 * y * 7)) << x << "," << y;
}

}  // namespace

namespace {

// Space three seconds in ends the flight: the scene returns with its own canvas buffer freed
// once (the sanitizer build sees a second free through the world's materials, or a leak).
TEST(HallScene, SpaceEndsTheFlightAndTheSceneCleansUp) {
    test::TempDir dir;
    std::string frames = dir.file("frames");
    std::filesystem::create_directories(frames);
    test::SceneRun run;
    run.framesDir = frames;
    run.framesEvery = 35;
    run.keys = {test::keyAt(6.0, 32)};
    test::runScene(run, hallScene);
    std::vector<std::string> files = test::frameFiles(frames);
    ASSERT_GE(files.size(), 3u);
    EXPECT_LT(files.size(), 20u) << "the flight runs 45 s; Space must end it well before";
    pc::Picture first, last;
    ASSERT_TRUE(test::readPng(files.front(), first));
    ASSERT_TRUE(test::readPng(files.back(), last));
    EXPECT_EQ(first.width, 320);
    EXPECT_TRUE(std::all_of(first.rgb.begin(), first.rgb.end(), [](uint8_t c) { return c == 0; }))
        << "the set-up presents a cleared screen";
    EXPECT_TRUE(std::any_of(last.rgb.begin(), last.rgb.end(), [](uint8_t c) { return c > 64; }))
        << "the hall has faded in";
}

// Without "dunhall.pth" the flight has no length: the scene presents its cleared set-up frame
// and returns instead of reading a key that is not there.
TEST(HallScene, WithoutItsPathTheSceneEndsAtOnce) {
    test::TempDir dir;
    test::copyContent(dir.path(), {"dunhall.pth"});
    std::string frames = dir.file("frames");
    std::filesystem::create_directories(frames);
    test::SceneRun run;
    run.framesDir = frames;
    test::runSceneIn(dir.path(), run, hallScene);
    EXPECT_EQ(test::frameFiles(frames).size(), 1u);
}

}  // namespace
