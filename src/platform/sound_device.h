#pragma once
#include "platform/sound_kit.h"

namespace sound {

// The device this machine offers: headless (virtual time) the wave writer when the host names
// a capture file, else "no sound"; in a window SDL audio output when a device opens, else
// kNoDevice.
int detectDevice();

}  // namespace sound
