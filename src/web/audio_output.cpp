// The sound kit's audio output on the page: the page (web/page.js) mixes through webAudioFill on
// the page's one thread while the program waits or yields, and before a module is made, never
// inside the kit's changes; nothing needs locking.
#include <emscripten.h>

#include "sound/mixer.h"
#include "web/page.h"

namespace pc {
namespace {

sound::FillCallback gFill = nullptr;

bool available() { return EM_ASM_INT({ return Module.page.audioAvailable() ? 1 : 0; }); }

bool open(int rate, int mode, sound::FillCallback fill) {
    bool opened = EM_ASM_INT({ return Module.page.openAudio($0, $1, $2, Module._webAudioFill) ? 1 : 0; }, rate,
                             sound::outputChannels(mode), sound::outputBytesPerSample(mode));
    if (!opened) return false;
    gFill = fill;
    return true;
}

void close() {
    if (!gFill) return;
    EM_ASM({ Module.page.closeAudio(); });
    gFill = nullptr;
}

void nothing() {}

}  // namespace

const sound::Output& pageAudioOutput() {
    static const sound::Output output{available, open, close, nothing, nothing};
    return output;
}

}  // namespace pc

extern "C" EMSCRIPTEN_KEEPALIVE void webAudioFill(uint8_t* out, int frames) {
    if (pc::gFill) pc::gFill(out, size_t(frames));
}
