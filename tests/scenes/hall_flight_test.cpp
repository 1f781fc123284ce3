// The hall's flight as the engine flies it: facing the stage, from 14.5 s to the end, the
// party banner over the big screen is wholly in the picture at every size.
#include <gtest/gtest.h>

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
#include "render/render.h"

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
                if (!v->projected || v->screenX < 0 || v->screenX >= width || v->screenY < 0 || v->screenY >= height)
                    return false;
                corners++;
            }
        }
    }
    return corners > 0;
}

TEST(HallFlight, TheBannerStaysWhollyInThePictureInFrontOfTheStage) {
    PackArchive archive;
    ASSERT_EQ(archive.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
    World world;
    loadMaterials(&world, "dunhall.mcf");
    loadModel(world, "dunhall.3ds", nullptr);
    ASSERT_EQ(loadMeshMaterials(&world, "dunhall.mts"), 1);
    const Material* banner = world.findMaterial("banner");
    ASSERT_NE(banner, nullptr);
    Path path;
    ASSERT_EQ(path.load("dunhall.pth"), 1);
    ASSERT_GT(path.endTime(), 40.0f);

    struct Size {
        int width, height;
        float aspect;
    };
    for (const Size size : {Size{320, 200, 0.83f}, Size{640, 480, 1.0f}, Size{800, 600, 1.0f}}) {
        std::vector<uint8_t> pixels(size_t(size.width) * size_t(size.height));
        Camera* camera = new Camera(&world, nullptr, nullptr, pixels.data(), size.width, size.height, size.width,
                                    float(size.width), float(size.width) * size.aspect);
        int cut = 0;  // from 14.5 s, every tenth of a second
        float first = 0;
        for (int frame = int(14.5 * 70); frame <= int(path.endTime() * 70); frame += 7) {
            Matrix pose;
            path.evaluate(float(frame) / 70.0f, pose);
            camera->setLocal(pose);
            render(*camera);
            if (!whollyInPicture(world, banner, size.width, size.height) && cut++ == 0) first = float(frame) / 70.0f;
        }
        EXPECT_EQ(cut, 0) << size.width << "x" << size.height << ", first at " << first << " s";
    }
}

}  // namespace
