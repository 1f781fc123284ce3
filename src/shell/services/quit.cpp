/*
 * Ends the process in a fixed order: frame timer, display, sound, exit.
 */
#include "shell/services/quit.h"

#include <cstdlib>

#include "music/music.h"
#include "shell/services/timing.h"
#include "video/display.h"

void quitDemo() {
    stopFrameCounter();
    closeDisplay();
    closeSound();
    std::exit(0);
}
