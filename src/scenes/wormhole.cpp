#include "scenes/wormhole.h"

#include <cstdint>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "gfx2d/palette_fade.h"
#include "render/render.h"
#include "scenes/camera_sway.h"
#include "scenes/screen_camera.h"
#include "scenes/tube.h"
#include "scenes/tube_flight.h"
#include "scenes/tube_rings.h"
#include "shell/services/keyboard.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

// Everything the scene makes; the members go in reverse order when it ends, however it ends:
// the work palette, the picture palette, then the world with the camera, the tube and the light.
struct Wormhole {
    Screen& screen;
    World world;
    Camera* camera;
    Mesh* tube;
    Light* light;
    Palette picture;
    Palette work{256};
    Matrix mc;
    Matrix ml;
    RingBuffer rings{};
    int level = 0;
    int start = 0;

    explicit Wormhole(Screen& s)
        : screen(s),
          camera(newScreenCamera(world, nullptr, s)),
          tube(new Mesh(&world, nullptr, nullptr)),
          light(new Light(&world, nullptr, nullptr, kPointLight)) {
        setSolidPalette(screen, work, 0);
        loadMaterials(&world, "wormhole.mcf");
        world.ambient = 0.1f;
        picture.load("wormhole.bpl");
        buildTube(*tube);
        setTubeMaterial(*tube, world.findMaterial("WORMHOLE1"));
        shapeFunnel(*tube);
        identity(mc);
        identity(ml);
    }

    uint32_t seconds(int n) const { return uint32_t(n * screen.frameRate); }
    void restart() { start = screen.frameCount; }
    uint32_t elapsed() const { return elapsedFrames(screen, start); }

    void fadeFromBlack(uint32_t t) {
        if (level >= 256) return;
        int next = fadeInLevel(t, screen.frameRate);
        if (next != level) fadePalette(screen, picture, next, work);
        level = next;
    }

    void fadeFromWhite(uint32_t t) {
        if (level >= 100) return;
        uint32_t up = t * 50 / uint32_t(screen.frameRate);
        int next = up < 100 ? int(up) : 100;
        if (next != level) {
            whitenPalette(picture, next, work);
            setPalette(screen, work);
        }
        level = next;
    }

    // The light stays on the axis, 400 units ahead of the camera.
    void endFrame() {
        camera->setLocal(mc);
        row(ml, 3).z = float(row(mc, 3).z + 400.0);
        light->setLocal(ml);
        clearScreen(screen);
        render(*camera);
        presentScreen(screen);
    }
};

// Dive into the funnel from far outside, out of black.
bool approach(Wormhole& w) {
    w.restart();
    w.level = 0;
    while (row(w.mc, 3).z < 1000.0f) {
        if (sceneKeys()) return false;
        uint32_t t = w.elapsed();
        w.fadeFromBlack(t);
        w.mc = approachCamera(t, w.screen.frameRate);
        w.endFrame();
    }
    return true;
}

// After the white flash the tube becomes a ring buffer that always reaches 1950 units ahead.
bool endlessTube(Wormhole& w) {
    setTubeMaterial(*w.tube, w.world.findMaterial("WORMHOLE2"));
    w.level = 0;
    setSolidPalette(w.screen, w.work, 255);
    w.rings = {2000.0f, 0};
    w.restart();
    identity(w.ml);
    for (uint32_t t; (t = w.elapsed()) < w.seconds(15);) {
        if (sceneKeys()) return false;
        w.fadeFromWhite(t);
        w.mc = endlessTubeStep(*w.tube, w.rings, t, w.screen.frameRate);
        w.endFrame();
    }
    return true;
}

// Six more seconds on the same clock; the palette stays as it is.
bool morph(Wormhole& w) {
    for (uint32_t t; (t = w.elapsed()) < w.seconds(21);) {
        if (sceneKeys()) return false;
        w.mc = morphStep(*w.tube, w.rings, t, w.screen.frameRate);
        w.endFrame();
    }
    return true;
}

// A white flash, the corridor's surfaces, then the swaying flight to its end at 22 s.
bool corridor(Wormhole& w) {
    setSolidPalette(w.screen, w.work, 255);
    dressCorridor(*w.tube, w.world.findMaterial("TUNNEL_CEILING"), w.world.findMaterial("TUNNEL_WALL"),
                  w.world.findMaterial("TUNNEL_FLOOR"));
    CameraSway sway;
    startSway(sway, w.screen.frameRate);
    w.restart();
    w.level = 0;
    for (uint32_t t; (t = w.elapsed()) < w.seconds(22);) {
        if (sceneKeys()) return false;
        w.fadeFromWhite(t);
        w.mc = corridorStep(*w.tube, w.rings, sway, t, w.screen.frameRate);
        w.endFrame();
    }
    return true;
}

}  // namespace

void wormholeScene(Screen& screen) {
    Wormhole w(screen);
    if (approach(w) && endlessTube(w) && morph(w)) corridor(w);
}
