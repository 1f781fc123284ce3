// The sound kit's audio output on the page: the page's audio node pulls the mix through
// webAudioFill, on the page's one thread, while the program waits; nothing needs locking.
#include <emscripten.h>

#include "platform/sound_mixer.h"
#include "platform/sound_sdl.h"

namespace sound {
namespace {

FillCallback gFill = nullptr;

}  // namespace

bool sdlOutputAvailable() { return EM_ASM_INT({ return Module.page.audioAvailable() ? 1 : 0; }); }

bool SdlOutput::open(int rate, int mode, FillCallback fill) {
    bool opened = EM_ASM_INT({ return Module.page.openAudio($0, $1, $2, Module._webAudioFill) ? 1 : 0; }, rate,
                             outputChannels(mode), outputBytesPerSample(mode));
    if (!opened) return false;
    gFill = fill;
    fill_ = fill;
    frameBytes_ = outputFrameBytes(mode);
    device_ = 1;
    return true;
}

void SdlOutput::close() {
    if (device_ == 0) return;
    EM_ASM({ Module.page.closeAudio(); });
    device_ = 0;
    gFill = nullptr;
}

void SdlOutput::lock() {}

void SdlOutput::unlock() {}

}  // namespace sound

extern "C" EMSCRIPTEN_KEEPALIVE void webAudioFill(uint8_t* out, int frames) {
    if (sound::gFill) sound::gFill(out, size_t(frames));
}
