// Natively the probe watches the output's fills (when a click was mixed) and, with a recorder
// command, what the sound server played (read as raw mono 16-bit at 44100 Hz from the command's
// standard output, each piece stamped as it arrives: when the click was heard), and prints the
// offsets of both from the flash being shown (the window drew it).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl_audio.h"
#include "host/window.h"
#include "sound/output.h"
#include "watch.h"

namespace avsync {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;

// Finds click onsets in a mono 16-bit stream that arrives in pieces: a sample far above the tone
// after at least a quarter of a second without one. Also counts gaps: 32 or more samples of
// exact silence once the tone has begun.
class OnsetFinder {
public:
    // `frames` samples whose first one is at `firstTime` seconds; onsets as times.
    void scan(const int16_t* samples, size_t frames, double firstTime, std::vector<double>& onsets) {
        for (size_t i = 0; i < frames; ++i) {
            const int v = std::abs(int(samples[i]));
            if (v > kClickLevel && position_ - lastLoud_ > kRate / 4) onsets.push_back(firstTime + double(i) / kRate);
            if (v > kClickLevel) lastLoud_ = position_;
            if (v != 0) {
                if (heard_ && zeros_ >= 32) gaps_ += 1;
                heard_ = true;
                zeros_ = 0;
            } else {
                zeros_ += 1;
            }
            position_ += 1;
        }
    }
    int gaps() const { return gaps_; }

private:
    static constexpr int kClickLevel = 3000;  // the click mixes to about 6400, the tone to 400
    int64_t position_ = 0, lastLoud_ = -kRate;
    int zeros_ = 0, gaps_ = 0;
    bool heard_ = false;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Probe {
    Clock::time_point start = Clock::now();
    std::mutex mutex;
    OnsetFinder mixed, recorded;
    std::vector<double> mixedAt, heardAt, shownAt;
    bool white = false;
    sound::FillCallback fill = nullptr;
    const sound::Output* output = nullptr;
    std::vector<double> fillTimes;
    size_t fillFramesMin = SIZE_MAX, fillFramesMax = 0;
    pid_t recorder = -1;
    int recorderFd = -1;
    std::thread recording;
};

Probe gProbe;

// The host's output with the fill watched: the click's place in a fill is when it was mixed.
void watchedFill(uint8_t* out, size_t frames) {
    const double at = secondsSince(gProbe.start);
    gProbe.fill(out, frames);
    std::lock_guard<std::mutex> lock(gProbe.mutex);
    gProbe.mixed.scan(reinterpret_cast<const int16_t*>(out), frames, at, gProbe.mixedAt);
    gProbe.fillTimes.push_back(at);
    gProbe.fillFramesMin = std::min(gProbe.fillFramesMin, frames);
    gProbe.fillFramesMax = std::max(gProbe.fillFramesMax, frames);
}

bool watchedOpen(int rate, int mode, sound::FillCallback fill) {
    gProbe.fill = fill;
    return gProbe.output->open(rate, mode, watchedFill);
}
bool watchedAvailable() { return gProbe.output->available(); }
void watchedClose() { gProbe.output->close(); }
void watchedLock() { gProbe.output->lock(); }
void watchedUnlock() { gProbe.output->unlock(); }
const sound::Output kWatched{watchedAvailable, watchedOpen, watchedClose, watchedLock, watchedUnlock};

// The recorder: `command` through the shell, its standard output into `fd`; the process id.
pid_t spawnRecorder(const char* command, int& fd) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
        const std::string line = std::string("exec ") + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    fd = ends[0];
    return pid;
}

// Reads what the sound server played; each piece is stamped when it arrives.
void record(int fd) {
    int16_t piece[64];
    for (;;) {
        ssize_t bytes = read(fd, piece, sizeof piece);
        if (bytes <= 0) break;
        const size_t n = size_t(bytes) / sizeof piece[0];
        const double arrived = secondsSince(gProbe.start);
        std::lock_guard<std::mutex> lock(gProbe.mutex);
        gProbe.recorded.scan(piece, n, arrived - double(n) / kRate, gProbe.heardAt);
    }
}

struct Summary {
    double mean = 0, low = 0, high = 0;
    size_t count = 0;
};

// Pairs each flash with the first of `events` after the previous flash's half-way point.
Summary offsets(const std::vector<double>& shown, const std::vector<double>& events) {
    std::vector<double> d;
    for (double flash : shown) {
        auto it = std::find_if(events.begin(), events.end(), [&](double t) { return t > flash - 0.4; });
        if (it != events.end() && *it < flash + 0.4) d.push_back((*it - flash) * 1000);
    }
    Summary s;
    s.count = d.size();
    if (d.empty()) return s;
    s.low = *std::min_element(d.begin(), d.end());
    s.high = *std::max_element(d.begin(), d.end());
    for (double v : d) s.mean += v / double(d.size());
    return s;
}

void print(const char* what, const Summary& s) {
    if (s.count == 0) {
        std::printf("%-34s no pairs\n", what);
        return;
    }
    std::printf("%-34s mean %7.1f ms, min %7.1f, max %7.1f (%zu clicks)\n", what, s.mean, s.low, s.high, s.count);
}

// A white picture drawn after a dark one is a flash shown.
void onDrawn(const pc::IndexedDisplay& display) {
    const bool white = display.count > 0 && display.pixels[0] == 1;
    std::lock_guard<std::mutex> lock(gProbe.mutex);
    if (white && !gProbe.white) gProbe.shownAt.push_back(secondsSince(gProbe.start));
    gProbe.white = white;
}

}  // namespace

void watchOutput() {
    gProbe.output = &pc::sdlAudioOutput();
    sound::setOutput(&kWatched);
    pc::setDrawObserver(onDrawn);
}

void startRecorder(const char* command) {
    if (!command) return;
    gProbe.recorder = spawnRecorder(command, gProbe.recorderFd);
    if (gProbe.recorder > 0) gProbe.recording = std::thread(record, gProbe.recorderFd);
}

bool outputPulling() {
    std::lock_guard<std::mutex> lock(gProbe.mutex);
    return !gProbe.fillTimes.empty() && secondsSince(gProbe.start) - gProbe.fillTimes.back() < 0.05;
}

void stopAndReport() {
    if (gProbe.recorder > 0) {
        kill(gProbe.recorder, SIGTERM);
        waitpid(gProbe.recorder, nullptr, 0);
        gProbe.recording.join();
        close(gProbe.recorderFd);
    }
    std::lock_guard<std::mutex> lock(gProbe.mutex);
    std::printf("fills: %zu of %zu..%zu frames; flashes %zu, clicks mixed %zu, heard %zu\n", gProbe.fillTimes.size(),
                gProbe.fillFramesMin, gProbe.fillFramesMax, gProbe.shownAt.size(), gProbe.mixedAt.size(),
                gProbe.heardAt.size());
    print("mixed after shown", offsets(gProbe.shownAt, gProbe.mixedAt));
    if (gProbe.recorder > 0) {
        print("heard after shown", offsets(gProbe.shownAt, gProbe.heardAt));
        print("heard after mixed", offsets(gProbe.mixedAt, gProbe.heardAt));
        std::printf("gaps in the recorded tone: %d\n", gProbe.recorded.gaps());
    }
    std::printf("gaps in the mixed tone: %d\n", gProbe.mixed.gaps());
}

}  // namespace avsync
