/*
 * Flies a camera through a hall with baked light whose big screen shows the frame before.
 * hallScene prepares a canvas material and buildHall puts it on the model's faces. Each pass of
 * the loop then poses the camera, renders, lays the greetings on top, presents, and copies the
 * back buffer into the canvas texture. Since render reads that texture before copyCanvas refills
 * it, the screen in the hall lags by one frame. The palette fades in over the same loop, which
 * ends with the path or on a key.
 */
#include "scenes/hall.h"

#include <cstring>

#include "engine/camera.h"
#include "engine/color_map.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "gfx2d/text_overlay.h"
#include "render/render.h"
#include "scenes/hall_greetings.h"
#include "scenes/path_clock.h"
#include "scenes/screen_camera.h"
#include "shell/services/keyboard.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

int hallCanvasExtent(int n) {
    if (n < 1) return 0;
    // Comparing with n / 2 keeps the doubling from passing n or overflowing: for 160 the last step
    // is 64 <= 80, giving 128.
    int extent = 1;
    while (extent <= n / 2) extent *= 2;
    return extent;
}

int mapCanvasFaces(World& world, Material* canvas) {
    const int cw = canvas->textureWidth;
    const int ch = canvas->textureHeight;
    int changed = 0;
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) {
        Mesh& mesh = *e->item;
        bool any = false;
        for (int f = 0; f < mesh.faceCount; f++) {
            Face& face = mesh.faces[f];
            if (!face.material || !face.material->name || std::strcmp(face.material->name.get(), "canvas") != 0) continue;
            face.material = canvas;
            for (int k = 0; k < 3; k++) {
                const Vec3& p = face.v[k]->local;
                // Texel units, truncated: on a canvas 128 wide, x = 575 gives 215 * 128 / 430 =
                // 64.
                face.uv[k].u = int((double(p.x) - 360.0) * cw / 430.0);
                face.uv[k].v = int((double(p.y) - 145.0) * ch / 325.0);
            }
            any = true;
            changed++;
        }
        // The faces' shading model changed, so the shared normals may split differently.
        if (any) mesh.buildNormals(0.8f);
    }
    return changed;
}

void copyCanvas(const Screen& screen, uint8_t* canvas, int cw, int ch) {
    for (int y = 0; y < ch; y++) {
        // Needs 2 * ch rows and 2 * cw columns in the buffer, which hallCanvasExtent of the halved
        // screen size guarantees.
        const uint8_t* row = screen.buffer + size_t(2 * y) * size_t(screen.width);
        uint8_t* texels = canvas + size_t(y) * size_t(cw);
        for (int x = 0; x < cw; x++) texels[x] = row[2 * x];
    }
}

namespace {

// The hall model with its materials and assignments, the canvas faces on `canvas`, the light
// baked in and the lights removed.
void buildHall(World& world, Material* canvas) {
    loadMaterials(&world, "dunhall.mcf");
    loadModel(world, "dunhall.3ds", nullptr);
    loadMeshMaterials(&world, "dunhall.mts");
    // Looks at the material each face already carries, so it follows the assignments; it comes
    // before prelight because it changes materials and normals.
    mapCanvasFaces(world, canvas);
    world.ambient = 0.2f;
    prelight(world);
    deleteItems(world.lights);
    // The ambient is already in the baked light and would otherwise be added again in every frame.
    world.ambient = 0.0f;
}

}  // namespace

void hallScene(Screen& screen) {
    World world;
    Camera* camera = newScreenCamera(world, nullptr, screen);
    Palette palette;
    Palette work(256);

    // The big screen's material: last frame at half size, through row 31 of the hall's map. Its
    // texture is its own, as a loaded one is, and goes with the world.
    Material* canvas = new Material(&world, nullptr);
    const int cw = hallCanvasExtent(screen.width / 2);
    const int ch = hallCanvasExtent(screen.height / 2);
    // Zeroed because the first frame is rendered before anything has been copied.
    canvas->texture = new uint8_t[size_t(cw) * size_t(ch)]();
    canvas->textureWidth = cw;
    canvas->textureHeight = ch;
    loadColorMap(&world, "dunhall.cmp");
    canvas->colorMap = world.findColorMap("dunhall.cmp");
    canvas->surfaceModel = kTextureSurface;
    canvas->shadingModel = kNoShading;

    palette.load("dunhall.bpl");
    buildHall(world, canvas);
    buildWhitenTable(palette);
    HallGreetings greetings("greets.txt");
    clearScreen(screen);
    presentScreen(screen);
    Path path;
    path.load("dunhall.pth");

    const uint32_t rate = uint32_t(screen.frameRate);
    Matrix pose;
    identity(pose);
    const int start = screen.frameCount;
    int level = 0;
    // Without keys the flight has no length and the scene ends at once.
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), path, rate);) {
        if (sceneKeys()) break;
        if (level < 256) {
            level = fadeInLevel(elapsed, screen.frameRate, 128);
            fadePalette(screen, palette, level, work);
        }
        path.evaluate(pathSeconds(elapsed, rate), pose);
        camera->setLocal(pose);
        clearScreen(screen);
        render(*camera);
        greetings.frame(screen, elapsed);
        presentScreen(screen);
        // Reads the back buffer after presenting, so presentScreen must leave its contents intact.
        // The greetings are in the copy too.
        copyCanvas(screen, canvas->texture, cw, ch);
    }
}
