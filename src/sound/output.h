#pragma once
// The real-time output behind "SDL audio output". The host supplies it, as it supplies
// presenting, so that the kit itself knows no audio library; without one the device is never
// found and never opens. The output pulls the mix from its own thread through `fill`; the kit
// holds lock/unlock around every change that thread could see.
#include <cstddef>
#include <cstdint>

namespace sound {

using FillCallback = void (*)(uint8_t* out, size_t frames);

struct Output {
    bool (*available)();  // a device opens for the default format
    // Opens the default device for `rate` and `mode` (converting if the hardware differs) and
    // starts it; false on failure.
    bool (*open)(int rate, int mode, FillCallback fill);
    void (*close)();  // waits for a running fill; nothing when not open
    void (*lock)();
    void (*unlock)();
};

// The host's output, kept for the rest of the process; null: none.
void setOutput(const Output* output);

}  // namespace sound
