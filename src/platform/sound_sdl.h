#pragma once
// The "SDL audio output" device. SDL pulls the sound from its own thread through `fill`; the
// main flow brackets every change the callback could see with lock/unlock.
#include <cstddef>
#include <cstdint>

namespace sound {

using FillCallback = void (*)(uint8_t* out, size_t frames);

// True when SDL can open an output device for the default format.
bool sdlOutputAvailable();

class SdlOutput {
public:
    // Opens the default output device for `rate` and `mode` (SDL converts if the hardware
    // differs) and starts it; false on failure.
    bool open(int rate, int mode, FillCallback fill);
    void close();
    bool isOpen() const { return device_ != 0; }
    void lock();
    void unlock();

private:
    static void audioCallback(void* self, uint8_t* stream, int len);

    uint32_t device_ = 0;
    FillCallback fill_ = nullptr;
    int frameBytes_ = 1;
};

}  // namespace sound
