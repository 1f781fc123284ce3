// The browser host: the machine in real time on the page's clock, on the page's one thread. The
// refresh handler runs from the main flow's polls and waits, every wait and every present hands
// control back to the browser (so nothing spins and the page stays alive), frames go to the
// canvas, keys come from the page, and at exit the text screen is drawn in the page.
//
// The page's URL picks the card ("card=svga800", the names of VANTORIN_CARD) and, with "digest",
// runs the machine in virtual time from 12:00:00 as headless does, hashing every present, so that
// its pictures can be compared with a native run's (bench_timedemo --digest).
#include <emscripten.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/keys.h"
#include "host/local_time.h"
#include "host/picture_digest.h"
#include "host/power_on.h"
#include "host/text_screen.h"
#include "platform/machine.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/video_card.h"
#include "shell/services/scene_name.h"
#include "web/page.h"

namespace pc {
namespace {

struct WebHost {
    std::vector<uint8_t> rgba;
    uint64_t shownVersion = 0;  // of the display when its picture was last sent
    double frameStart = 0;  // ms, when the program went back to work after the last frame
    double slept = 0;       // ms spent in waits since then
    bool digestOn = false;
    PictureDigest digest;
};

WebHost gWeb;

// Browser timers fire up to a few milliseconds late, and a retrace lasts one: a timer takes the
// part of a wait that ends more than kTimerSlackMs ahead, zero-delay yields the rest (the clock
// calls again until the wait is over).
constexpr double kTimerSlackMs = 2;

void sleepOnPage(uint32_t microseconds) {
    double start = emscripten_get_now();
    double timerMs = std::floor(microseconds / 1000.0 - kTimerSlackMs);
    pageSleep(timerMs >= 1 ? uint32_t(timerMs) * 1000 : 0);
    gWeb.slept += emscripten_get_now() - start;
}

// A present whose picture is the one sent last (a still page) is noted without a picture.
void showFrame() {
    const IndexedDisplay shown = displayedIndices();
    if (shown.width == 0) return;
    const bool changed = shown.version != gWeb.shownVersion;
    int width = shown.width, height = shown.height;
    if (changed && !displayedRgba(gWeb.rgba, width, height)) return;
    gWeb.shownVersion = shown.version;
    if (gWeb.digestOn) gWeb.digest.addShown();
    PresentNote note;
    note.refresh = now() / kSamplesPerRefresh;
    note.scene = currentScene();
    note.workMs = emscripten_get_now() - gWeb.frameStart - gWeb.slept;
    pageShowFrame(changed ? gWeb.rgba.data() : nullptr, width, height, note);
    pageSleep(0);  // the browser draws the canvas
    gWeb.frameStart = emscripten_get_now();
    gWeb.slept = 0;
}

void atExit() {
    if (gWeb.digestOn) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, gWeb.digest.hash);
        pageNoteDigest(hex, uint32_t(gWeb.digest.frames));
    }
    if (inTextMode() && graphicsModeSeen()) pageShowText(textScreenHtml(physical(0xB8000)).c_str());
}

const VideoCard* pageCard() {
    std::string name = pageSetting("card");
    if (name.empty()) return nullptr;
    const VideoCard* card = findCard(name);
    if (!card) std::fprintf(stderr, "vantorin: bad card \"%s\" (one of %s): the default card\n", name.c_str(), cardNames().c_str());
    return card;
}

}  // namespace

void powerOn() {
    gWeb.digestOn = pageFlag("digest");
    MachineConfig config;
    config.card = pageCard();
    config.virtualTime = gWeb.digestOn;
    config.refreshThread = false;
    config.startTimeOfDay = gWeb.digestOn ? kDefaultTimeOfDay : localTimeOfDay();
    resetMachine(config);
    HostHooks hooks;
    hooks.presented = showFrame;
    hooks.sleep = sleepOnPage;
    setHostHooks(hooks);
    sound::setOutput(&pageAudioOutput());
    gWeb.frameStart = emscripten_get_now();
    std::atexit(atExit);
}

}  // namespace pc

// A key from the page: a printable ASCII character as itself, other keys by their names in
// host/keys.h. Unknown names are dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void webKey(const char* name) {
    int key = name[0] && !name[1] && name[0] > 32 && name[0] < 127 ? name[0] : pc::keyByName(name);
    if (key >= 0) pc::pushKey(key);
}
