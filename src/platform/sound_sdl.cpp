/*
 * Plays sound through SDL's callback, which asks for bytes while the fill function counts frames.
 * Each successful subsystem start is matched by one quit; SDL counts these, so a probe leaves an
 * already open output running.
 */
#include "platform/sound_sdl.h"

#include <SDL.h>

#include "platform/quiet_stderr.h"
#include "platform/sound_kit.h"
#include "platform/sound_mixer.h"

namespace sound {
namespace {

SDL_AudioSpec specFor(int rate, int mode) {
    SDL_AudioSpec spec{};
    spec.freq = rate;
    spec.format = mode & k16Bit ? AUDIO_S16SYS : AUDIO_U8;
    spec.channels = Uint8(outputChannels(mode));
    // The buffer size is in sample frames: 1024 last about 23 ms at 44100 Hz.
    spec.samples = 1024;
    return spec;
}

}  // namespace

void SdlOutput::audioCallback(void* self, uint8_t* stream, int len) {
    auto* output = static_cast<SdlOutput*>(self);
    // With 16-bit stereo a frame is 4 bytes, so a len of 4096 asks for 1024 frames.
    output->fill_(stream, size_t(len / output->frameBytes_));
}

bool sdlOutputAvailable() {
    pc::QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want = specFor(44100, k16Bit | kStereo), have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

bool SdlOutput::open(int rate, int mode, FillCallback fill) {
    // The fill function and frame size are set before the device opens, since the callback uses
    // both.
    fill_ = fill;
    frameBytes_ = outputFrameBytes(mode);
    SDL_AudioSpec want = specFor(rate, mode), have{};
    want.callback = audioCallback;
    want.userdata = this;
    {
        pc::QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlOutput::close() {
    // Makes a repeated close, or one after a failed open, do nothing, which keeps the subsystem
    // count balanced.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::lock() { SDL_LockAudioDevice(device_); }

void SdlOutput::unlock() { SDL_UnlockAudioDevice(device_); }

}  // namespace sound
