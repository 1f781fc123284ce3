#pragma once
#include "sound/kit.h"
#include "sound/output.h"

namespace sound {

// The device this machine offers: headless (virtual time) the wave writer when the host names
// a capture file, else "no sound"; in a window SDL audio output when a device opens, else
// kNoDevice.
int detectDevice();

// The host's output (setOutput), or null.
const Output* hostOutput();

}  // namespace sound
