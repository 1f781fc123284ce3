/*
 * Chooses the sound device from the way the program runs and keeps the pointer to the host's
 * output. In a window, setOutput must come before detection, or the null pointer gives kNoDevice.
 */
#include "sound/device.h"

#include "platform/clock.h"
#include "platform/host.h"
#include "sound/output.h"

namespace sound {
namespace {
const Output* gOutput = nullptr;
}  // namespace

void setOutput(const Output* output) { gOutput = output; }

const Output* hostOutput() { return gOutput; }

const char* deviceName(int device) {
    static const char* const kNames[kDeviceCount] = {"SDL audio output", "no sound", "wave writer"};
    // kNoDevice is -1, so it fails the range test and reads "none".
    return device >= 0 && device < kDeviceCount ? kNames[device] : "none";
}

int detectDevice() {
    if (pc::virtualTime()) return pc::audioCapturePath() ? kWaveWriter : kNoSound;
    return gOutput && gOutput->available() ? kSdlOutput : kNoDevice;
}

}  // namespace sound
