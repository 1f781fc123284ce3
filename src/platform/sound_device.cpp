/*
 * Picks the sound device from the kind of time the machine runs in; SDL is probed only in real
 * time.
 */
#include "platform/sound_device.h"

#include "platform/host.h"
#include "platform/clock.h"
#include "platform/sound_sdl.h"

namespace sound {

// The table is indexed by device number, so its order must match the device constants.
const char* deviceName(int device) {
    static const char* const kNames[kDeviceCount] = {"SDL audio output", "no sound", "wave writer"};
    return device >= 0 && device < kDeviceCount ? kNames[device] : "none";
}

int detectDevice() {
    if (pc::virtualTime()) return pc::audioCapturePath() ? kWaveWriter : kNoSound;
    return sdlOutputAvailable() ? kSdlOutput : kNoDevice;
}

}  // namespace sound
