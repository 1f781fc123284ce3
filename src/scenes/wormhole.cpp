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
#include "scenes/tube.h"
#include "scenes/tube_rings.h"
#include "shell/keyboard.h"
#include "shell/timing.h"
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
          camera(new Camera(&world, nullptr, nullptr, s.buffer, s.width, s.height, s.width, float(s.width),
                            float(s.width) * s.aspect)),
          tube(new Mesh(&world, nullptr, nullptr)),
          light(new Light(&world, nullptr, nullptr, 1)) {
        fillPalette(work, 0);
        setPalette(screen, work);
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
        uint32_t up = t * 256 / uint32_t(screen.frameRate);
        int next = up < 256 ? int(up) : 256;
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

    void flashWhite() {
        fillPalette(work, 255);
        setPalette(screen, work);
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

// Dive into the funnel from far outside, rolling and swinging, out of black.
bool approach(Wormhole& w) {
    w.restart();
    w.level = 0;
    while (row(w.mc, 3).z < 1000.0f) {
        if (sceneKeys()) return false;
        uint32_t t = w.elapsed();
        w.fadeFromBlack(t);
        float z = float(t * 200.0 / w.screen.frameRate - 2000.0);
        Matrix rx, rz, r, ry;
        rotationX(rx, float((1000.0 - z) / 3000.0));
        rotationZ(rz, float((1200.0 - z) / 450.0));
        productRotationOnly(r, rx, rz);
        rotationY(ry, float((1000.0 - z) / 3000.0));
        identity(w.mc);
        row(w.mc, 3).z = float(z - 1000.0);
        multiplyRotation(w.mc, ry);
        multiplyRotation(w.mc, r);
        row(w.mc, 3).z = float(z - 100.0);  // the rotated translation keeps its x and y
        w.endFrame();
    }
    return true;
}

float tubeZ(const Wormhole& w, uint32_t t, double offset) { return float(t * 500.0 / w.screen.frameRate + offset); }

// After the white flash the tube becomes a ring buffer that always reaches 1950 units ahead.
bool endlessTube(Wormhole& w) {
    setTubeMaterial(*w.tube, w.world.findMaterial("WORMHOLE2"));
    w.level = 0;
    w.flashWhite();
    w.rings = {2000.0f, 0};
    w.restart();
    identity(w.ml);
    const double rate = w.screen.frameRate;
    for (uint32_t t; (t = w.elapsed()) < w.seconds(15);) {
        if (sceneKeys()) return false;
        w.fadeFromWhite(t);
        float z = tubeZ(w, t, 2000.0);
        while (w.rings.ringZ - 1950.0 < z) placeRing(*w.tube, w.rings, windingRing(w.rings.ringZ));
        Matrix rz, pitch;
        rotationZ(rz, float(z / 1000.0));
        if (t > w.seconds(14))
            identity(pitch);
        else if (t > w.seconds(8))
            rotationX(pitch, float((w.seconds(14) - t) / rate / 7.0));
        else if (t > w.seconds(2))
            rotationX(pitch, float((t - w.seconds(2)) / rate / 7.0));
        else
            identity(pitch);
        productRotationOnly(w.mc, rz, pitch);
        row(w.mc, 3).z = z;
        w.endFrame();
    }
    return true;
}

// Six more seconds of the same flight; each new ring blends towards the square by the weight
// of the moment it is placed (whole seconds past 15, in thirds), and keeps it.
bool morph(Wormhole& w) {
    const RingShape square = squareRing();
    for (uint32_t t; (t = w.elapsed()) < w.seconds(21);) {
        if (sceneKeys()) return false;
        float z = tubeZ(w, t, 2000.0);
        while (w.rings.ringZ - 1950.0 < z) {
            float m = float((t - w.seconds(15)) / uint32_t(w.screen.frameRate) / 3.0);
            if (m > 1.0f) m = 1.0f;
            placeRing(*w.tube, w.rings, blendRings(windingRing(w.rings.ringZ), square, m));
        }
        rotationZ(w.mc, float(z / 1000.0));
        row(w.mc, 3).z = z;
        w.endFrame();
    }
    return true;
}

// A white flash, the corridor's surfaces, then the swaying flight; the corridor stops growing
// at 18 s and the flight ends at 22 s.
bool corridor(Wormhole& w) {
    w.flashWhite();
    dressCorridor(*w.tube, w.world.findMaterial("TUNNEL_CEILING"), w.world.findMaterial("TUNNEL_WALL"),
                  w.world.findMaterial("TUNNEL_FLOOR"));
    CameraSway sway;
    startSway(sway, w.screen.frameRate);
    w.restart();
    w.level = 0;
    const RingShape square = squareRing();
    for (uint32_t t; (t = w.elapsed()) < w.seconds(22);) {
        if (sceneKeys()) return false;
        w.fadeFromWhite(t);
        float z = tubeZ(w, t, 13500.0);
        while (w.rings.ringZ - 1950.0 < z && t < w.seconds(18)) placeRing(*w.tube, w.rings, square);
        stepSway(sway, t, w.screen.frameRate);
        fromAngles(w.mc, sway.angle[0], sway.angle[1], sway.angle[2]);
        row(w.mc, 3).z = z;
        w.endFrame();
    }
    return true;
}

}  // namespace

void wormholeScene(Screen& screen) {
    Wormhole w(screen);
    if (approach(w) && endlessTube(w) && morph(w)) corridor(w);
}
