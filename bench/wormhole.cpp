// The wormhole scene from start to end on the headless machine at 320x200, 640x480 and 800x600:
// the mean wall-clock cost of one of its frames, also as a ratio ("x_clear_present") to a frame
// that only clears the back buffer and presents it through the same display path. Virtual time
// does not move with the wall clock, so the scene renders exactly the frames it would at 70
// presents per second, whatever the host's speed. Needs the `data` target built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_modes.h"
#include "host/session.h"
#include "music/music.h"
#include "pack/archive.h"
#include "platform/machine.h"
#include "platform/video_card.h"
#include "scenes/wormhole.h"
#include "shell/services/timing.h"
#include "video/display.h"

namespace {

uint64_t gPresents = 0;
void countPresent() { ++gPresents; }

// Power-on to a started frame counter in the mode asked for; frames are counted, not kept.
void startMachine(const DemoMode& mode) {
    pc::HostSettings settings;
    settings.card = pc::findCard(mode.card);
    std::string error;
    if (!pc::powerOnWith(settings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    Options options;
    options.videoRequest = mode.videoRequest;
    initSound(options);
    initDisplay(options);
    startFrameCounter();
    pc::HostHooks hooks;
    hooks.presented = countPresent;
    pc::setHostHooks(hooks);
}

void stopMachine() {
    stopFrameCounter();
    closeDisplay();
    closeSound();
    pc::powerOff(nullptr);
}

// Seconds per present of the given body, with the presents it made.
template <class Body>
double perPresent(Body body) {
    using clock = std::chrono::steady_clock;
    gPresents = 0;
    const auto start = clock::now();
    body();
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    return gPresents ? seconds / double(gPresents) : 0.0;
}

void wormholeFrames(benchmark::State& state) {
    static PackArchive archive;
    if (!archive.file && archive.open(VANTORIN_DATA_FILE) != 1) {
        state.SkipWithError("no " VANTORIN_DATA_FILE ": build the data target");
        return;
    }
    const DemoMode& mode = kDemoModes[state.range(0)];
    startMachine(mode);
    const double base = perPresent([] {
        for (int i = 0; i < 500; ++i) {
            clearScreen(screen);
            presentScreen(screen);
        }
    });
    double frame = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        frame = perPresent([] { wormholeScene(screen); });
        frames = gPresents;
    }
    state.counters["width"] = screen.width;
    state.counters["height"] = screen.height;
    stopMachine();
    state.counters["frames"] = double(frames);
    state.counters["frame_us"] = frame * 1e6;
    state.counters["clear_present_us"] = base * 1e6;
    state.counters["x_clear_present"] = frame / base;
}

}  // namespace

BENCHMARK(wormholeFrames)->ArgName("mode")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
