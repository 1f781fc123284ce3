// The time-demo: the whole sequence headless and flat out at one size, with each scene's presents
// and the mean and 99th-percentile cost of its frames (wall time from one present to the next),
// also as multiples of a frame that only clears the back buffer and presents it, measured in the
// same run. Virtual time makes the run render exactly the frames a 70 Hz run would.
//
//     bench_timedemo [320x200 | 640x480 | 800x600] [--digest]      (default 800x600)
//
// Each scene's CPU column is the process's CPU time (every thread's, user and system) per present,
// in ms: what the frames cost the machine, less disturbed by its load than the wall time.
//
// --digest also hashes every presented picture (indices and colours) into one digest, so that a
// change meant to keep every pixel can be checked on a whole run; its timings then include the
// hashing.
//
// Needs the `data` target built; runs from the data folder as the demo does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "demo_modes.h"
#include "headless_start.h"
#include "host/picture_digest.h"
#include "host/session.h"
#include "music/music.h"
#include "pack/archive.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video_card.h"
#include "shell/sequence.h"
#include "shell/services/scene_name.h"
#include "shell/services/timing.h"
#include "video/display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitFrames = 1000;

struct SceneFrames {
    std::string name;
    std::vector<double> seconds;  // one per present
    double cpuSeconds = 0;        // the process's, over those presents
};

struct Run {
    Clock::time_point powerOn;
    Clock::time_point lastPresent;
    double lastCpu = 0;  // the process's CPU seconds at the last present (at power-on before the first)
    double startup = -1;  // power-on to the first present
    std::vector<SceneFrames> scenes;
};

Run gRun;

// Chained over every present when asked for.
bool gDigestOn = false;
pc::PictureDigest gDigest;

double since(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void timePresent() {
    const Clock::time_point now = Clock::now();
    const double cpu = processCpuSeconds();
    if (gRun.startup < 0) {
        gRun.startup = since(gRun.powerOn, now);
        gRun.lastPresent = gRun.powerOn;
    }
    const char* name = currentScene();
    if (gRun.scenes.empty() || gRun.scenes.back().name != name) gRun.scenes.push_back({name, {}});
    gRun.scenes.back().seconds.push_back(since(gRun.lastPresent, now));
    gRun.scenes.back().cpuSeconds += cpu - gRun.lastCpu;
    gRun.lastPresent = now;
    gRun.lastCpu = cpu;
    if (gDigestOn) gDigest.addShown();
}

struct Summary {
    size_t count = 0;
    double mean = 0;
    double p99 = 0;
    double cpu = 0;  // mean per present; 0 where not counted
};

Summary summarize(std::vector<double> seconds, double cpuSeconds = 0) {
    Summary s;
    s.count = seconds.size();
    if (seconds.empty()) return s;
    s.cpu = cpuSeconds / double(seconds.size());
    for (double t : seconds) s.mean += t;
    s.mean /= double(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    s.p99 = seconds[(seconds.size() * 99 + 99) / 100 - 1];
    return s;
}

// kUnitFrames frames of clearing and presenting, each timed alone.
Summary clearPresentUnit() {
    pc::setHostHooks(pc::HostHooks{});
    std::vector<double> seconds;
    for (int i = 0; i < kUnitFrames; ++i) {
        const Clock::time_point start = Clock::now();
        clearScreen(screen);
        presentScreen(screen);
        seconds.push_back(since(start, Clock::now()));
    }
    return summarize(std::move(seconds));
}

void printRow(const char* name, const Summary& s, const Summary& unit) {
    std::printf("%-22s %8zu %10.3f %10.3f %10.1f %10.1f %10.3f\n", name, s.count, s.mean * 1e3, s.p99 * 1e3,
                s.mean / unit.mean, s.p99 / unit.mean, s.cpu * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    const char* size = argc > 1 ? argv[1] : "800x600";
    const DemoMode* mode = findDemoMode(size);
    gDigestOn = argc == 3 && std::strcmp(argv[2], "--digest") == 0;
    if (!mode || argc > 3 || (argc == 3 && !gDigestOn)) {
        std::fprintf(stderr, "usage: %s [320x200 | 640x480 | 800x600] [--digest]\n", argv[0]);
        return 2;
    }
    if (!enterDataFolder(VANTORIN_DATA_DIR)) return 1;

    gRun.powerOn = Clock::now();
    gRun.lastCpu = processCpuSeconds();
    pc::HostSettings settings;
    settings.card = pc::findCard(mode->card);
    pc::HostHooks hooks;
    hooks.presented = timePresent;
    Options options;
    options.videoRequest = mode->videoRequest;
    PackArchive archive;
    std::string error;
    if (!startHeadless(settings, hooks, options, archive, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    const uint64_t virtualStart = pc::now();
    const Clock::time_point wallStart = Clock::now();
    playSequence(screen);
    const double wall = since(wallStart, Clock::now());
    const double virtualSeconds = double(pc::now() - virtualStart) / pc::kSampleRate;

    const Summary unit = clearPresentUnit();
    std::printf("%dx%d, clear+present: mean %.3f ms, p99 %.3f ms over %d frames\n\n", screen.width,
                screen.height, unit.mean * 1e3, unit.p99 * 1e3, kUnitFrames);
    std::printf("%-22s %8s %10s %10s %10s %10s %10s\n", "scene", "presents", "mean ms", "p99 ms", "mean/unit",
                "p99/unit", "cpu ms");
    std::vector<double> all;
    double allCpu = 0;
    for (const SceneFrames& scene : gRun.scenes) {
        printRow(scene.name.empty() ? "(start-up)" : scene.name.c_str(), summarize(scene.seconds, scene.cpuSeconds),
                 unit);
        all.insert(all.end(), scene.seconds.begin(), scene.seconds.end());
        allCpu += scene.cpuSeconds;
    }
    printRow("whole run", summarize(all, allCpu), unit);
    std::printf("\n%.1f s of virtual time in %.2f s: %.1fx real time; start-up to the first present %.1f ms\n",
                virtualSeconds, wall, virtualSeconds / wall, gRun.startup * 1e3);
    if (gDigestOn) {
        std::printf("digest of %zu presented pictures: %016llx\n", gDigest.frames,
                    static_cast<unsigned long long>(gDigest.hash));
    }

    stopFrameCounter();
    closeDisplay();
    closeSound();
    pc::powerOff(nullptr);
    return 0;
}
