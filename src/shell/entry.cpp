// The program: start-up in a fixed order, the scenes in theirs with the music changes between
// them, and the exit through quitDemo.
#include <cstdio>

#include "gfx2d/font.h"
#include "host/power_on.h"
#include "music/music.h"
#include "pack/archive.h"
#include "shell/sequence.h"
#include "shell/services/command_line.h"
#include "shell/services/quit.h"
#include "shell/services/timing.h"
#include "video/display.h"

int main(int argc, char** argv) {
    pc::powerOn();
    PackArchive archive;
    // Without it every asset is a plain file; a file that is there but unusable is worth a line.
    if (!archive.open("vantorin.dat") && !archive.refusal.empty()) {
        std::fprintf(stderr, "Warning: Couldn't read \"vantorin.dat\" (%s); assets are read from disk\n",
                     archive.refusal.c_str());
    }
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

    playSequence(screen);
    quitDemo();
}
