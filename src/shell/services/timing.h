#pragma once
// Time as the scenes see it: the DOS clock for the start-up wait, and the frame counter that
// the sound kit's refresh timer advances 70 times per nominal second.
#include <cstdint>

#include "records/screen.h"

// Busy wait of about n seconds on the DOS time of day.
void waitSeconds(int n);

// frameRate = 70, frameCount = 0, and the kit's screen-synchronised timer calling onFrame.
void startFrameCounter();
void stopFrameCounter();
// Timer context: one display refresh has passed.
void onFrame();

// Refreshes since `start` (a frameCount read earlier), as an unsigned difference, so that it
// stays right when the counter wraps. Reads the counter fresh.
inline uint32_t elapsedFrames(const Screen& s, int start) { return uint32_t(int(s.frameCount)) - uint32_t(start); }
