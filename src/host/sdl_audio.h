#pragma once
// The kit's "SDL audio output" on SDL2: SDL pulls the mix from its own thread.
#include <chrono>

#include "sound/output.h"

namespace pc {

const sound::Output& sdlAudioOutput();

// How long after it was mixed the device plays a sound, as near as SDL tells: one buffer while
// the device is open, else 0. (SDL2 reports no latency; the sync probe measured the sound 12-31
// ms, about 20, after the picture with a 1024-frame buffer of 23 ms into a sound server.)
std::chrono::nanoseconds sdlAudioDelay();

}  // namespace pc
