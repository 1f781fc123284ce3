/*
 * Waits by polling the DOS clock, and connects the screen timer to the shared frame count.
 */
#include "shell/services/timing.h"

#include "music/music.h"
#include "platform/dos.h"
#include "video/display.h"

namespace {

pc::DosRegisters dosTime() {
    pc::DosRegisters regs;
    regs.ah = pc::kDosGetTime;
    pc::int21(regs);
    return regs;
}

}  // namespace

void waitSeconds(int n) {
    int hundredths = dosTime().dl;
    // Leaves 90 to 99 as a window for the last loop; a target of 99 could slip between two coarse
    // clock steps.
    if (hundredths > 90) hundredths = 90;
    for (int i = 0; i < n; i++) {
        // Counts changes of the second, so the wrap from 59 to 0 needs no special case.
        int seconds = dosTime().dh;
        while (dosTime().dh == seconds) {
        }
    }
    while (dosTime().dl < hundredths) {
    }
}

void startFrameCounter() {
    int sync = screenSyncValue();
    // Rate and count are set before the timer can call onFrame.
    screen.frameRate = 70;
    screen.frameCount = 0;
    startScreenTimer(sync, onFrame);
}

void stopFrameCounter() { stopScreenTimer(); }

void onFrame() { screen.frameCount.tick(); }
