// The hall's flight as the engine flies it: facing the stage, from 14.5 s to the end, the
// party banner over the big screen is wholly in the picture at every size, and the long stretch
// in front of the stage is seen from near and far, high and low.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "pack/archive.h"
#include "platform/clock.h"
#include "render/projection.h"
#include "render/render.h"
#include "screen_sizes.h"

namespace {

// Whether every corner of every face of `material` was projected inside the picture.
bool whollyInPicture(World& world, const Material* material, int width, int height) {
    int corners = 0;
    for (ListIterator<Mesh> it(world.meshes); Mesh* mesh = it.current(); it.next()) {
        for (int f = 0; f < mesh->faceCount; f++) {
            const Face& face = mesh->faces[f];
            if (face.material != material) continue;
            if (!mesh->inView) return false;
            for (const Vertex* v : face.v) {
                if (!projected(*v) || v->screenX < 0 || v->screenX >= width || v->screenY < 0 || v->screenY >= height)
                    return false;
                corners++;
            }
        }
    }
    return corners > 0;
}

struct HallWorld : testing::Test {
    PackArchive archive;
    World world;
    const Material* banner = nullptr;
    Path path;

    void SetUp() override {
        ASSERT_EQ(archive.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
        loadMaterials(&world, "dunhall.mcf");
        loadModel(world, "dunhall.3ds", nullptr);
        ASSERT_EQ(loadMeshMaterials(&world, "dunhall.mts"), 1);
        banner = world.findMaterial("banner");
        ASSERT_NE(banner, nullptr);
        ASSERT_EQ(path.load("dunhall.pth"), 1);
        ASSERT_GT(path.endTime(), 40.0f);
    }

    // Renders the flight from `from` seconds to its end every tenth of a second (seven
    // refreshes), calling look(seconds, pose) after each picture.
    template <class Look>
    void fly(Camera& camera, float from, Look look) {
        constexpr int step = pc::kRefreshRate / 10;
        for (int frame = int(from * pc::kRefreshRate); frame <= int(path.endTime() * pc::kRefreshRate);
             frame += step) {
            const float seconds = float(frame) / float(pc::kRefreshRate);
            Matrix pose;
            path.evaluate(seconds, pose);
            camera.setLocal(pose);
            render(camera);
            look(seconds, pose);
        }
    }
};

TEST_F(HallWorld, TheBannerStaysWhollyInThePictureInFrontOfTheStage) {
    for (const ScreenSize size : kScreenSizes) {
        std::vector<uint8_t> pixels(size_t(size.width) * size_t(size.height));
        Camera* camera = new Camera(&world, nullptr, nullptr, pixels.data(), size.width, size.height, size.width,
                                    float(size.width), float(size.width) * size.aspect);
        int cut = 0;  // pictures with a corner of the banner outside
        float first = 0;
        fly(*camera, 14.5f, [&](float seconds, const Matrix&) {
            if (!whollyInPicture(world, banner, size.width, size.height) && cut++ == 0) first = seconds;
        });
        EXPECT_EQ(cut, 0) << size.width << "x" << size.height << ", first at " << first << " s";
    }
}

// From 16 s the camera does not just hover before the screen: the banner is seen at least 1.8
// times as wide at one time as at another, and the camera's height changes by a good part of
// the hall's (a shot from up over the tables, one from down by the stage). The path smooths
// its keys, so the camera comes short of the heights they give.
TEST_F(HallWorld, TheStageIsSeenFromNearAndFarAndFromHighAndLow) {
    std::vector<uint8_t> pixels(320 * 200);
    Camera* camera = new Camera(&world, nullptr, nullptr, pixels.data(), 320, 200, 320, 320.0f, 320.0f * 0.83f);
    int narrowest = 1 << 30, widest = 0;
    float highest = 1e9f, lowest = -1e9f;  // y points down
    fly(*camera, 16, [&](float, const Matrix& pose) {
        highest = std::min(highest, pose(3, 1)), lowest = std::max(lowest, pose(3, 1));
        int left = 1 << 30, right = -(1 << 30);
        for (ListIterator<Mesh> it(world.meshes); Mesh* mesh = it.current(); it.next())
            for (int f = 0; f < mesh->faceCount; f++)
                if (mesh->faces[f].material == banner)
                    for (const Vertex* v : mesh->faces[f].v) left = std::min(left, v->screenX), right = std::max(right, v->screenX);
        narrowest = std::min(narrowest, right - left), widest = std::max(widest, right - left);
    });
    EXPECT_GT(narrowest, 0);
    EXPECT_GE(widest * 5, narrowest * 9);
    EXPECT_GT(lowest - highest, 300.0f);
}

}  // namespace
