// The program: start-up in a fixed order, the scenes in theirs with the music changes between
// them, and the exit through quitDemo.
#include <cstdio>

#include "gfx2d/font.h"
#include "music/music.h"
#include "pack/archive.h"
#include "platform/host.h"
#include "scenes/city.h"
#include "scenes/end_screens.h"
#include "scenes/hall.h"
#include "scenes/intro.h"
#include "scenes/wormhole.h"
#include "shell/command_line.h"
#include "shell/quit.h"
#include "shell/timing.h"
#include "video/display.h"

namespace {

// Loads a module and plays it; null when it did not load, so that its scenes run silently.
MusicModule* startModule(const char* name) {
    MusicModule* module = nullptr;
    if (loadMusic(name, &module) != 0) return nullptr;
    playMusic(module);
    return module;
}

void endModule(MusicModule* module) {
    if (!module) return;
    stopMusic(module);
    freeMusic(module);
}

}  // namespace

int main(int argc, char** argv) {
    pc::powerOn();
    PackArchive archive;
    archive.open("vantorin.dat");  // without it every asset is a plain file
    Options options;
    parseCommandLine(argc, argv, options);
    std::printf("Vantorine demo for Dunmoral '96\n\n");
    std::printf(
        "If you encounter any problems with sound, try option -soundconfig and\n"
        "if you have a FAST machine, you might like to try -vesa too :)\n\n");
    waitSeconds(3);
    std::printf("Initializing system...\n");
    std::printf("  Initializing music...\n");
    std::fflush(stdout);  // the sound set-up menus may talk on the console next
    initSound(options);
    std::printf("  Initializing graphics...\n");
    std::fflush(stdout);
    initDisplay(options);
    startFrameCounter();
    loadFont(screen);

    MusicModule* module = startModule("mod1.s3m");
    introScene(screen);
    endModule(module);

    module = startModule("mod2.s3m");
    // Scene calls: wormhole and tunnel, then the city (which runs the park and the ball).
    wormholeScene(screen);
    cityScene(screen);
    endModule(module);

    startModule("mod3.s3m");  // left playing: quitDemo closes the kit
    // Scene call: hall with the greetings.
    hallScene(screen);
    endScreensScene(screen);

    quitDemo();
}
