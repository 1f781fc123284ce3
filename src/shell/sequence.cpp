/*
 * Runs the scenes one after another and changes the music between them. A module is started before
 * its scenes and freed before the next one loads, and a scene cut short by its keys simply returns
 * here, so the order holds.
 */
#include "shell/sequence.h"

#include "music/music.h"
#include "scenes/city.h"
#include "scenes/end_screens.h"
#include "scenes/hall.h"
#include "scenes/intro.h"
#include "scenes/wormhole.h"
#include "shell/services/scene_name.h"

namespace {

// Loads a module and plays it; null when it did not load, so that its scenes run silently.
MusicModule* startModule(const char* name) {
    MusicModule* module = nullptr;
    if (loadMusic(name, &module) != 0) return nullptr;
    playMusic(module);
    return module;
}

void endModule(MusicModule* module) {
    // Takes the null of a failed startModule, so playSequence needs no test of its own.
    if (!module) return;
    stopMusic(module);
    freeMusic(module);
}

void runScene(const char* name, void (*scene)(Screen&), Screen& screen) {
    noteScene(name);
    scene(screen);
}

}  // namespace

void playSequence(Screen& screen) {
    MusicModule* module = startModule("mod1.s3m");
    runScene("intro", introScene, screen);
    endModule(module);

    module = startModule("mod2.s3m");
    runScene("wormhole", wormholeScene, screen);
    runScene("city", cityScene, screen);
    endModule(module);

    // The pointer is not kept: this module is still playing when the function returns.
    startModule("mod3.s3m");
    runScene("hall", hallScene, screen);
    runScene("end screens", endScreensScene, screen);
}
