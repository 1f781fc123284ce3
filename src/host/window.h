#pragma once
// The SDL2 window host: the display's picture at 4:3, keys into the DOS key queue.
// Keys: F11 or Alt+Enter toggles fullscreen, F12 saves screenshot_NNNN.png in the current
// directory, closing the window ends the program at once with exit code 0.
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace pc {

// Starts SDL video. False with `error` when no display can be used, also when SDL could only
// fall back to a driver that shows nothing (offscreen, dummy).
bool openWindowHost(std::string& error);

// Shows what the display shows unless the window shows it already; the window opens with the
// first picture (text mode shows nothing).
void showInWindow();

// Handles pending window events and draws a held picture that came due; called from the
// machine's polls on the main thread.
void pumpWindowEvents();

// How a wait of the main flow passes in the window: asleep, waking to draw a held picture
// when it comes due (the machine's sleep hook).
void windowSleep(uint32_t microseconds);

void closeWindowHost();

// For measuring tools: `observer` runs just after the window drew `display` (null: nothing).
using DrawObserver = void (*)(const IndexedDisplay& display);
void setDrawObserver(DrawObserver observer);

// The end of SDL for the process, with what it started along the way (the desktop bus
// connection, which leak checkers would otherwise report). At exit only.
void quitSdl();

}  // namespace pc
