// The park: its content as the scene loads it (fountain nozzle, water, a flight that keeps the
// fountain in view while the jet runs), and whole runs with and without Space.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "demo_timeline.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "pack/archive.h"
#include "render/render.h"
#include "scene_harness.h"
#include "scenes/park.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

struct ParkWorld : testing::Test {
    PackArchive archive;
    World world;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);
    Camera* camera = nullptr;

    void SetUp() override {
        ASSERT_EQ(archive.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
        camera = new Camera(&world, nullptr, nullptr, pixels.data(), 320, 200, 320, 320.0f, 320.0f * 0.83f);
        world.ambient = 0.2f;
        loadMaterials(&world, "park.mcf");
        Reader3DS reader;
        ASSERT_EQ(reader.open("park.3ds"), 1);
        ASSERT_EQ(reader.read(), 1);
        reader.build(&world, nullptr);
        reader.close();
        ASSERT_EQ(loadMeshMaterials(&world, "park.mts"), 1);
        prelight(world);
    }

    // Renders the park from the path's pose at t seconds.
    void lookFrom(const Path& path, float t) {
        Matrix pose;
        path.evaluate(t, pose);
        camera->setLocal(pose);
        render(*camera);
    }
};

TEST_F(ParkWorld, FountainNozzleIsVertex186AtTheTopAndThePondHas32x32Water) {
    Mesh* fountain = world.findMesh("fountain");
    ASSERT_NE(fountain, nullptr);
    ASSERT_GT(fountain->vertexCount, kFountainNozzle);
    const Vec3 nozzle = fountain->vertices[kFountainNozzle].local;
    for (int i = 0; i < fountain->vertexCount; i++) EXPECT_LE(fountain->vertices[i].local.z, nozzle.z) << i;
    EXPECT_NEAR(nozzle.x, 0.0f, 0.01f);
    EXPECT_NEAR(nozzle.y, 0.0f, 0.01f);
    const Material* water = world.findMaterial("water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->textureWidth, 32);
    EXPECT_EQ(water->textureHeight, 32);
    ASSERT_NE(world.findMesh("pond"), nullptr);
}

// Through the engine's own path and renderer: the nozzle is on screen in most frames of the
// jet's 30 s, and the flight lasts longer than that.
TEST_F(ParkWorld, FlightKeepsTheNozzleInViewWhileTheJetRuns) {
    Path path;
    ASSERT_EQ(path.load("park1.pth"), 1);
    EXPECT_GT(path.endTime(), 35.0f);
    EXPECT_LT(path.endTime(), 45.0f);
    Mesh* fountain = world.findMesh("fountain");
    ASSERT_NE(fountain, nullptr);
    int inView = 0, samples = 0;
    for (float t = 0; t < 30; t += 0.25f, samples++) {
        lookFrom(path, t);
        const Vertex& v = fountain->vertices[kFountainNozzle];
        if (fountain->inView && v.projected && v.screenX >= 0 && v.screenX < 320 && v.screenY >= 0 && v.screenY < 200)
            inView++;
    }
    EXPECT_GT(inView, samples * 9 / 10);
}

// The jet stands against the sky: while it runs, no corner of the woods round the park comes
// as high on the screen as the nozzle.
TEST_F(ParkWorld, TheWoodsStayBelowTheNozzleWhileTheJetRuns) {
    Path path;
    ASSERT_EQ(path.load("park1.pth"), 1);
    Mesh* fountain = world.findMesh("fountain");
    ASSERT_NE(fountain, nullptr);
    std::vector<Mesh*> woods;
    for (const char* name : {"woods1", "woods2", "woods3"}) {
        woods.push_back(world.findMesh(name));
        ASSERT_NE(woods.back(), nullptr) << name;
    }
    int cornersSeen = 0;
    for (float t = 0; t < 30; t += 0.25f) {
        lookFrom(path, t);
        const Vertex& nozzle = fountain->vertices[kFountainNozzle];
        if (!fountain->inView || !nozzle.projected) continue;
        for (const Mesh* belt : woods)
            for (int i = 0; i < belt->vertexCount; i++) {
                const Vertex& v = belt->vertices[i];
                if (!v.projected || v.screenX < 0 || v.screenX >= 320) continue;
                cornersSeen++;
                EXPECT_GT(v.screenY, nozzle.screenY) << belt->name.get() << " vertex " << i << " at " << t << " s";
            }
    }
    EXPECT_GT(cornersSeen, 0);
}

// Nor does a lamp hang in front of the fountain: while the jet runs, no lamp head nearer than
// the fountain covers any of the fountain from its lower bowl up.
TEST_F(ParkWorld, NoLampHeadCoversTheFountainWhileTheJetRuns) {
    Path path;
    ASSERT_EQ(path.load("park1.pth"), 1);
    Mesh* fountain = world.findMesh("fountain");
    ASSERT_NE(fountain, nullptr);
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
        float nearest = 1e30f, farthest = 0;
        bool whole = true;
        void add(const Vertex& v) {
            whole = whole && v.projected;
            left = std::min(left, v.screenX), right = std::max(right, v.screenX);
            top = std::min(top, v.screenY), bottom = std::max(bottom, v.screenY);
            nearest = std::min(nearest, v.view.z), farthest = std::max(farthest, v.view.z);
        }
        bool overlaps(const Box& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
    };
    auto boxAbove = [](const Mesh& mesh, float height) {
        Box box;
        for (int i = 0; i < mesh.vertexCount; i++)
            if (mesh.vertices[i].local.z >= height) box.add(mesh.vertices[i]);
        return box;
    };
    int headsSeen = 0;
    for (float t = 0; t < 30; t += 0.1f) {
        lookFrom(path, t);
        const Box bowls = boxAbove(*fountain, 75);
        ASSERT_TRUE(bowls.whole) << t << " s";
        for (int n = 1; n <= 6; n++) {
            const std::string name = "lamp" + std::to_string(n);
            const Mesh* lamp = world.findMesh(name.c_str());
            ASSERT_NE(lamp, nullptr) << name;
            const Box head = boxAbove(*lamp, 72);
            if (!lamp->inView || !head.whole || head.farthest > bowls.nearest) continue;
            headsSeen++;
            EXPECT_FALSE(head.overlaps(bowls)) << name << " at " << t << " s";
        }
    }
    EXPECT_GT(headsSeen, 0);
}

int litPixels(const std::string& file) {
    pc::Picture picture;
    EXPECT_TRUE(test::readPng(file, picture));
    int count = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 30) count++;
    return count;
}

struct ParkRun {
    test::TempDir dir;
    std::vector<std::string> files;

    explicit ParkRun(std::vector<pc::KeyPress> keys) {
        test::SceneRun run;
        run.framesDir = dir.file("frames");
        std::filesystem::create_directories(run.framesDir);
        run.framesEvery = 35;
        run.keys = std::move(keys);
        test::runScene(run, parkScene);
        files = test::frameFiles(run.framesDir);
    }
};

// Presents, one file kept per 35: a frame costs one refresh, two while a fade uploads the
// palette (each upload waits for a retrace).
constexpr int kFlightPresents = int(timeline::kParkFlight * 70) - 4 * 35;  // fades of 2 s in and 2 s out
constexpr int kBallPresents = 23 * 70 - 4 * 35;

// The flight, then the ball (23 s); the park fades in over 2 s and is black again a
// second before its path ends.
TEST(ParkScene, FliesItsPathThenRunsTheBall) {
    ParkRun run({});
    EXPECT_NEAR(double(run.files.size()), (kFlightPresents + kBallPresents) / 35, 1.0);
    ASSERT_GT(run.files.size(), size_t(kFlightPresents / 35));
    EXPECT_EQ(litPixels(run.files[0]), 0);
    EXPECT_GT(litPixels(run.files[20]), 320 * 200 * 9 / 10) << "the park fills the screen";
    EXPECT_EQ(litPixels(run.files[kFlightPresents / 35 - 1]), 0) << "black a second before the path ends";
    EXPECT_GT(litPixels(run.files[kFlightPresents / 35 + 20]), 4000) << "the ball";
    EXPECT_EQ(litPixels(run.files.back()), 0);
}

// Space ends the flight, but the ball still runs its 23 s: the flight reads every key waiting
// at its last poll, so a second Space there does not reach the ball.
TEST(ParkScene, SpaceEndsTheFlightAndTheBallStillRuns) {
    for (int spaces : {1, 2}) {
        ParkRun run(std::vector<pc::KeyPress>(size_t(spaces), test::keyAt(3.0, 32)));
        EXPECT_NEAR(double(run.files.size()), (2 * 35 + 70 + kBallPresents) / 35, 1.0) << spaces;
        EXPECT_GT(litPixels(run.files[run.files.size() / 2]), 4000) << "the ball is on";
        EXPECT_EQ(test::keysLeftBehind(), 0) << spaces;
    }
}

}  // namespace
