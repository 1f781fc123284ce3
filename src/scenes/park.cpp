#include "scenes/park.h"

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "render/render.h"
#include "scenes/ball.h"
#include "scenes/fountain.h"
#include "scenes/path_clock.h"
#include "scenes/screen_camera.h"
#include "scenes/water.h"
#include "shell/services/keyboard.h"
#include "shell/services/scene_name.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

// The park's models, materials and baked light. The ambient of 0.2 stays, so every frame adds
// it once more on top of the baked value.
void buildPark(World& world) {
    world.ambient = 0.2f;
    loadMaterials(&world, "park.mcf");
    loadModel(world, "park.3ds", nullptr);
    loadMeshMaterials(&world, "park.mts");
    prelight(world);
    deleteItems(world.lights);
}

// The mesh the jet rises from; a "fountain" without the nozzle vertex counts as none.
Mesh* findFountain(const World& world) {
    Mesh* mesh = world.findMesh("fountain");
    return mesh && mesh->vertexCount > kFountainNozzle ? mesh : nullptr;
}

// The flight with its fades, the water and the fountain jet.
void flyThrough(Screen& screen, World& world, Camera& camera, const Path& path, const Palette& palette,
                Palette& work, const WaterSurface& water) {
    Mesh* fountainMesh = findFountain(world);
    Fountain jet;
    bool fountainActive = false;
    const uint32_t rate = uint32_t(screen.frameRate);
    // The fade-out starts three seconds before the path ends.
    const double fadeStart = double(rate) * (double(path.endTime()) - 3.0);
    Matrix pose;
    identity(pose);
    const int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), path, rate);) {
        if (drainSceneKeys()) break;
        if (level < 256 && elapsed < 10 * rate) {
            level = fadeInLevel(elapsed, screen.frameRate, 128);
            fadePalette(screen, palette, level, work);
        }
        if (level > 0 && double(elapsed) > fadeStart) {
            level = pathFadeOutLevel(elapsed, fadeStart, 128.0, rate);
            fadePalette(screen, palette, level, work);
        }
        path.evaluate(pathSeconds(elapsed, rate), pose);
        camera.setLocal(pose);
        clearScreen(screen);
        updateWater(water);
        render(camera);
        if (elapsed < 30 * rate) {
            if (!fountainActive && fountainMesh) {
                startFountain(jet, palette);  // drawn from the next frame on
                fountainActive = true;
            } else if (fountainActive && fountainMesh->inView) {
                const Vertex& nozzle = fountainMesh->vertices[kFountainNozzle];
                updateFountain(jet, screen, nozzle.screenX, nozzle.screenY);
            }
        } else if (fountainActive) {
            stopFountain(jet);
            fountainActive = false;
        }
        presentScreen(screen);
    }
}

}  // namespace

void parkScene(Screen& screen) {
    World world;
    Camera* camera = newScreenCamera(world, nullptr, screen);
    Palette palette;
    Palette work(256);
    setSolidPalette(screen, work, 0);
    palette.load("park.bpl");
    buildPark(world);
    Path path;
    path.load("park1.pth");
    WaterSurface water;
    initWaterMaterial(water, world.findMaterial("water"), palette);
    clearScreen(screen);
    flyThrough(screen, world, *camera, path, palette, work, water);
    noteScene("ball");
    ballScene(screen);
}
