/*
 * Feeds the sound kit's mix to an SDL device through the five functions of a sound::Output. open()
 * stores the fill function and frame size before SDL's thread can run audioCallback, which hands
 * each request on to that function. A successful SDL_InitSubSystem is paired with an
 * SDL_QuitSubSystem, at once when no device opens, else in close().
 */
#include "host/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

#include "platform/quiet_stderr.h"
#include "sound/kit.h"
#include "sound/mixer.h"

namespace pc {
namespace {

// The one device the kit opens at a time.
SDL_AudioDeviceID gDevice = 0;
sound::FillCallback gFill = nullptr;
int gFrameBytes = 1;
std::chrono::nanoseconds gBuffer{0};  // what one buffer of the open device lasts

SDL_AudioSpec specFor(int rate, int mode) {
    SDL_AudioSpec spec{};
    spec.freq = rate;
    spec.format = mode & sound::k16Bit ? AUDIO_S16SYS : AUDIO_U8;
    spec.channels = Uint8(sound::outputChannels(mode));
    spec.samples = 1024;
    return spec;
}

// SDL asks in bytes and the kit fills in frames: 4096 bytes of 4-byte frames are 1024.
void audioCallback(void*, uint8_t* stream, int len) { gFill(stream, size_t(len / gFrameBytes)); }

bool available() {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want = specFor(44100, sound::k16Bit | sound::kStereo), have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

bool open(int rate, int mode, sound::FillCallback fill) {
    gFill = fill;
    gFrameBytes = sound::outputFrameBytes(mode);
    SDL_AudioSpec want = specFor(rate, mode), have{};
    want.callback = audioCallback;
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The last 0 allows no change of format, so SDL converts where the device differs and
        // gFrameBytes stays right.
        gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (gDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // 1024 samples at 44100 Hz last 23219954 ns; max keeps a zero rate from dividing.
    gBuffer = std::chrono::nanoseconds(int64_t(have.samples) * 1000000000 / std::max(1, have.freq));
    // SDL opens a device paused; callbacks begin here.
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void close() {
    if (gDevice == 0) return;
    SDL_CloseAudioDevice(gDevice);  // waits for a running callback
    gDevice = 0;
    gBuffer = std::chrono::nanoseconds(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL keeps the callback from running until unlock().
void lock() { SDL_LockAudioDevice(gDevice); }

void unlock() { SDL_UnlockAudioDevice(gDevice); }

}  // namespace

std::chrono::nanoseconds sdlAudioDelay() { return gBuffer; }

const sound::Output& sdlAudioOutput() {
    static const sound::Output output{available, open, close, lock, unlock};
    return output;
}

}  // namespace pc
