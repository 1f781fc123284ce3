/*
 * Builds the city once and flies the camera through it twice, with the park scene in between. The
 * camera hangs on the rig, so placing the rig from the camera path moves the view and carries the
 * helicopter along. Each flight works out positions from the frames elapsed since its own start,
 * so a slow frame skips ahead instead of slowing the flight. Light is baked while building, and
 * the same City, as the first flight left it, serves the second.
 */
#include "scenes/city.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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
#include "scenes/park.h"
#include "scenes/path_clock.h"
#include "scenes/screen_camera.h"
#include "scenes/water.h"
#include "shell/services/keyboard.h"
#include "shell/services/scene_name.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

constexpr float kCarHeight = 10.0f;

// Everything the city owns; the world deletes the nodes, meshes and materials with itself.
struct City {
    // Declared first because the constructor hands it to the rig and the camera, and members are
    // initialised in declaration order. It is also destroyed last, after the paths and palettes.
    World world;
    SceneNode* rig;
    Camera* camera;
    SceneNode* car;
    SceneNode* truck;
    SceneNode* chopper;
    SceneNode* rotor;
    Path cameraPath;
    Path chopperPath;
    Path carPath;
    Palette palette;
    Palette work{256};
    WaterSurface water;  // on the texture of the world's "water" material

    explicit City(Screen& screen)
        : rig(new SceneNode(&world, nullptr, nullptr)),
          camera(newScreenCamera(world, rig, screen)) {}
};

// A vehicle without a path (its file missing) never shows.
double endOf(const Path& path) { return path.count > 0 ? double(path.endTime()) : -1.0; }

void build(City& city) {
    World& world = city.world;
    loadMaterials(&world, "city.mcf");
    city.palette.load("city.bpl");
    // Nonzero only until prelight has run; it goes back to 0 when the lights are deleted.
    world.ambient = 0.2f;
    // Uses the materials and the palette, so both have to be loaded by now.
    initWaterMaterial(city.water, world.findMaterial("water"), city.palette);
    city.car = new SceneNode(&world, nullptr, nullptr);
    city.truck = new SceneNode(&world, nullptr, nullptr);
    city.chopper = new SceneNode(&world, nullptr, city.rig);
    city.rotor = new SceneNode(&world, nullptr, city.chopper);
    loadModel(world, "city.3ds", nullptr);
    loadModel(world, "porsche.3ds", city.car);
    loadModel(world, "truck.3ds", city.truck);
    loadModel(world, "chopper3.3ds", city.chopper);
    loadMeshMaterials(&world, "city.mts");
    loadMeshMaterials(&world, "porsche.mts");
    loadMeshMaterials(&world, "chopper.mts");
    // The helicopter's model has to be loaded first, or there would be no child meshes to move.
    gatherRotorParts(*city.chopper, *city.rotor);
    city.chopperPath.load("choppera.pth");
    city.carPath.load("porsche.pth");
    // The vehicles start hidden; stepCar and stepChopper show theirs once its path allows it.
    city.car->setEnabled(0);
    city.truck->setEnabled(0);  // loaded, never shown
    city.chopper->setEnabled(0);
    prelight(world);
    world.ambient = 0.0f;
    deleteItems(world.lights);  // only the baked light remains
    city.cameraPath.load("city1.pth");
}

void placeRig(City& city, uint32_t elapsed, uint32_t rate) {
    Matrix pose;
    identity(pose);
    city.cameraPath.evaluate(pathSeconds(elapsed, rate), pose);
    city.rig->setLocal(pose);
}

// Full colour from the first frame; Space goes on to the park.
void firstFlight(Screen& screen, City& city) {
    const uint32_t rate = uint32_t(screen.frameRate);
    const int start = screen.frameCount;
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), city.cameraPath, rate);) {
        if (drainSceneKeys()) break;
        placeRig(city, elapsed, rate);
        stepChopper(city.chopperPath, *city.chopper, *city.rotor, elapsed, int(rate));
        stepCar(city.carPath, *city.car, elapsed, int(rate));
        clearScreen(screen);
        // Runs before render so that this frame already shows the new waves.
        updateWater(city.water);
        render(*city.camera);
        presentScreen(screen);
    }
}

// From black over the first second, to black one second before the end. The water keeps its
// last waves; the vehicles stay as the first flight left them.
void secondFlight(Screen& screen, City& city) {
    const uint32_t rate = uint32_t(screen.frameRate);
    const double duration = city.cameraPath.endTime();
    // A 30 second path at 60 frames per second starts to fade at frame 60 * 28 = 1680.
    const double fadeStart = double(rate) * (duration - 2.0);
    const int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), city.cameraPath, rate);) {
        if (sceneKeys()) break;
        // level holds the value last uploaded, so once it is 256 the palette is left alone until
        // the fade out begins.
        if (level < 256 && elapsed < 5 * rate) {
            level = fadeInLevel(elapsed, screen.frameRate);
            fadePalette(screen, city.palette, level, city.work);
        }
        if (level > 0 && double(elapsed) > fadeStart) {
            level = pathFadeOutLevel(elapsed, fadeStart, 256.0, rate);
            fadePalette(screen, city.palette, level, city.work);
        }
        placeRig(city, elapsed, rate);
        clearScreen(screen);
        render(*city.camera);
        presentScreen(screen);
    }
}

}  // namespace

void gatherRotorParts(SceneNode& chopper, SceneNode& rotor) {
    // Each move takes one matching mesh away from the helicopter's children, so the scans come to
    // an end.
    for (bool moved = true; moved;) {
        moved = false;
        for (ListEntry<SceneNode>* e = chopper.children.head; e; e = e->next) {
            SceneNode* child = e->item;
            // sizeof counts the terminator; taking it off compares just the 5 characters of the
            // prefix.
            if (std::strncmp(child->getName(), kRotorPrefix, sizeof kRotorPrefix - 1) != 0) continue;
            // Only meshes move: a light or group of that name has no mesh lists to keep right.
            bool isMesh = false;
            // Looks the child up by address in the mesh list. The cast to SceneNode* makes both
            // sides point at the same base, and a match is what makes the downcast to Mesh below
            // valid.
            for (ListEntry<Mesh>* m = chopper.childMeshes.head; m && !isMesh; m = m->next)
                isMesh = static_cast<SceneNode*>(m->item) == child;
            if (!isMesh) continue;
            static_cast<Mesh*>(child)->setParent(&rotor);
            moved = true;
            // setParent has changed the list being walked, so e can no longer be followed and the
            // scan restarts from the head.
            break;
        }
    }
}

void carPose(const Path& path, float t, Matrix& pose) {
    Matrix a;
    Matrix b;
    identity(a);
    identity(b);
    path.evaluate(t, a);
    // The position one second earlier, for the direction of travel. stepCar waits until a second
    // after the path's start so that this time still lies on the path.
    path.evaluate(t + -1.0f, b);
    // At full precision, stored as a float, like every angle the engine turns by.
    const float heading = float(std::atan2(double(a(3, 2) - b(3, 2)), double(a(3, 0) - b(3, 0))));
    // Travel towards +x alone gives heading 0, towards +z alone pi / 2. The rotation is written
    // first, then the translation row is copied in, and last the fixed height replaces that row's
    // z; another order would overwrite one of them.
    rotationZ(pose, heading);
    row(pose, 3) = row(a, 3);
    pose(3, 2) = kCarHeight;
}

void stepCar(const Path& path, SceneNode& car, uint32_t elapsed, int frameRate) {
    const double at = double(elapsed);
    const double rate = double(frameRate);
    // With a path from 4 to 20 seconds at 60 frames per second the car shows from frame 300 to
    // frame 1200. For a path without keys endOf gives -1, so the upper limit is negative and no
    // frame passes.
    if (at >= rate * (double(path.startTime()) + 1.0) && at <= rate * endOf(path)) {
        car.setEnabled(1);
        Matrix pose;
        carPose(path, pathSeconds(elapsed, uint32_t(frameRate)), pose);
        car.setLocal(pose);
    } else if (car.isEnabled() && at > rate * endOf(path)) {
        car.setEnabled(0);
    }
}

void stepChopper(const Path& path, SceneNode& chopper, SceneNode& rotor, uint32_t elapsed, int frameRate) {
    const double at = double(elapsed);
    const double rate = double(frameRate);
    if (at >= rate * double(path.startTime()) && at <= rate * endOf(path)) {
        Matrix turn;
        // Worked out from the elapsed count instead of added up per frame, so skipped frames do
        // not change the turning speed: 90 frames at 60 per second give 15 radians.
        rotationZ(turn, float(at * 10.0 / rate));
        rotor.setLocal(turn);
        chopper.setEnabled(1);
        Matrix m;
        identity(m);
        path.evaluate(pathSeconds(elapsed, uint32_t(frameRate)), m);
        Matrix inverse;
        rigidInverse(inverse, m);
        chopper.setLocal(inverse);
    } else if (chopper.isEnabled() && at > rate * endOf(path)) {
        chopper.setEnabled(0);
    }
}

void cityScene(Screen& screen) {
    City city(screen);
    // Done once for both flights; the city stays in memory while the park scene runs.
    build(city);
    clearScreen(screen);
    presentScreen(screen);
    setPalette(screen, city.palette);
    firstFlight(screen, city);

    noteScene("park");
    parkScene(screen);
    noteScene("city, second flight");
    clearScreen(screen);
    presentScreen(screen);
    // secondFlight reads the path's end time on entry to plan its fade, so the new path has to be
    // in place before the call.
    city.cameraPath.load("city2.pth");
    secondFlight(screen, city);
}
