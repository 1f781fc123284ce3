// The park: its content as the scene loads it (fountain nozzle, water, a flight that keeps the
// fountain in view while the jet runs), and whole runs with and without Space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "render/projection.h"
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
        if (fountain->inView && projected(v) && v.screenX >= 0 && v.screenX < 320 && v.screenY >= 0 && v.screenY < 200)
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
        if (!fountain->inView || !projected(nozzle)) continue;
        for (const Mesh* belt : woods)
            for (int i = 0; i < belt->vertexCount; i++) {
                const Vertex& v = belt->vertices[i];
                if (!projected(v) || v.screenX < 0 || v.screenX >= 320) continue;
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
            whole = whole && projected(v);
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

// The sky as the flight sees it at 800x600 while the jet runs: every face in view above the
// horizon (below it the meadow and the woods stand in front) shows its texels no larger than a
// few pixels (the clouds read as soft, not as blocks), and where two faces meet the texture
// bends only a little (each face maps it affinely).
TEST_F(ParkWorld, TheSkyShowsSmallTexelsAndNoBendBetweenFacesWhileTheJetRuns) {
    Path path;
    ASSERT_EQ(path.load("park1.pth"), 1);
    Mesh* sky = world.findMesh("sky");
    ASSERT_NE(sky, nullptr);
    std::vector<uint8_t> big(800 * 600);
    camera = new Camera(&world, nullptr, nullptr, big.data(), 800, 600, 800, 800.0f, 800.0f);
    // Pixels per texel: the screen edges against the texel edges, E = M F, for a face in view.
    struct Jacobian {
        double a = 0, b = 0, c = 0, d = 0;
        double stretch() const {  // the largest singular value
            const double p = a * a + b * b + c * c + d * d, q = a * d - b * c;
            return std::sqrt((p + std::sqrt(std::max(0.0, p * p - 4 * q * q))) / 2);
        }
    };
    auto jacobianOf = [](const Face& f, Jacobian& m) {
        for (const Vertex* v : f.v)
            if (!projected(*v)) return false;
        const double e1x = f.v[1]->screenX - f.v[0]->screenX, e1y = f.v[1]->screenY - f.v[0]->screenY;
        const double e2x = f.v[2]->screenX - f.v[0]->screenX, e2y = f.v[2]->screenY - f.v[0]->screenY;
        const double f1u = f.uv[1].u - f.uv[0].u, f1v = f.uv[1].v - f.uv[0].v;
        const double f2u = f.uv[2].u - f.uv[0].u, f2v = f.uv[2].v - f.uv[0].v;
        const double det = f1u * f2v - f2u * f1v;
        if (det == 0) return false;
        m = {(e1x * f2v - e2x * f1v) / det, (e2x * f1u - e1x * f2u) / det, (e1y * f2v - e2y * f1v) / det,
             (e2y * f1u - e1y * f2u) / det};
        return true;
    };
    double largest = 0, bend = 0;
    int facesSeen = 0;
    for (float t = 0; t < 30; t += 0.5f) {
        lookFrom(path, t);
        ASSERT_TRUE(sky->inView);
        std::vector<Jacobian> maps(size_t(sky->faceCount));
        std::vector<bool> seen(size_t(sky->faceCount));
        for (int i = 0; i < sky->faceCount; i++) {
            const Face& face = sky->faces[i];
            const bool overGround = std::all_of(face.v, face.v + 3, [](const Vertex* v) { return v->local.z >= 0; });
            seen[size_t(i)] = face.visible && overGround && jacobianOf(face, maps[size_t(i)]);
            if (!seen[size_t(i)]) continue;
            facesSeen++;
            largest = std::max(largest, maps[size_t(i)].stretch());
        }
        for (int i = 0; i < sky->faceCount; i++)
            for (int j = i + 1; j < sky->faceCount; j++) {
                if (!seen[size_t(i)] || !seen[size_t(j)]) continue;
                int shared = 0;
                for (const Vertex* a : sky->faces[i].v)
                    for (const Vertex* b : sky->faces[j].v) shared += a == b;
                if (shared != 2) continue;
                const Jacobian &p = maps[size_t(i)], &q = maps[size_t(j)];
                const Jacobian difference{p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d};
                bend = std::max(bend, difference.stretch() / std::max(p.stretch(), q.stretch()));
            }
    }
    EXPECT_GT(facesSeen, 0);
    EXPECT_LT(largest, 8.0) << "pixels per texel";
    EXPECT_LT(bend, 0.3) << "change of the mapping between neighbouring faces";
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
