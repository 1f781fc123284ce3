// The browser host: the machine in real time on the page's clock, on the page's one thread. The
// refresh handler runs from the main flow's polls and waits, every wait and every present hands
// control back to the browser (so nothing spins and the page stays alive), frames go to the
// canvas, keys come from the page, and at exit the text screen is drawn in the page.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/keys.h"
#include "host/local_time.h"
#include "host/power_on.h"
#include "host/text_screen.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "web/page.h"

namespace pc {
namespace {

struct WebHost {
    std::vector<uint8_t> rgba;
    double frameStart = 0;  // ms, when the program went back to work after the last frame
    double slept = 0;       // ms spent in waits since then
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

void showFrame() {
    int width = 0, height = 0;
    if (!displayedRgba(gWeb.rgba, width, height)) return;
    double work = emscripten_get_now() - gWeb.frameStart - gWeb.slept;
    pageShowFrame(gWeb.rgba.data(), width, height, work);
    pageSleep(0);  // the browser draws the canvas
    gWeb.frameStart = emscripten_get_now();
    gWeb.slept = 0;
}

void showTextScreen() {
    if (inTextMode() && graphicsModeSeen()) pageShowText(textScreenHtml(physical(0xB8000)).c_str());
}

}  // namespace

void powerOn() {
    MachineConfig config;
    config.virtualTime = false;
    config.refreshThread = false;
    config.startTimeOfDay = localTimeOfDay();
    resetMachine(config);
    HostHooks hooks;
    hooks.presented = showFrame;
    hooks.sleep = sleepOnPage;
    setHostHooks(hooks);
    sound::setOutput(&pageAudioOutput());
    gWeb.frameStart = emscripten_get_now();
    std::atexit(showTextScreen);
}

}  // namespace pc

// A key from the page: a printable ASCII character as itself, other keys by their names in
// host/keys.h. Unknown names are dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void webKey(const char* name) {
    int key = name[0] && !name[1] && name[0] > 32 && name[0] < 127 ? name[0] : pc::keyByName(name);
    if (key >= 0) pc::pushKey(key);
}
