#pragma once
// The kit's "SDL audio output" on SDL2: SDL pulls the mix from its own thread.
#include "sound/output.h"

namespace pc {

const sound::Output& sdlAudioOutput();

}  // namespace pc
