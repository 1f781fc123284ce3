// The capture against the path it replaced, in whole headless runs one after another: the demo
// alone (writing the WAV a capture needs too), the old path (the RGB picture of every refresh
// piped to ffmpeg, which doubled small modes, converted to 4:2:0 and encoded with x264's veryfast
// preset on all cores) and the capture as the host makes it. Each run is a child process of its
// own; for each the wall time from power-on to the finished file, the demo's own CPU and its
// encoder's, the run as a multiple of real time, and the capture's figures against the old ones.
//
//     bench_capture [320x200 | 640x480 | 800x600] [seconds]    (default 320x200, the whole run)
//
// Needs the `data` target built and ffmpeg on PATH; runs from the data folder as the demo does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_modes.h"
#include "headless_start.h"
#include "host/child_process.h"
#include "host/session.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video_card.h"
#include "shell/sequence.h"
#include "shell/services/quit.h"
#include "video/display.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Path { kAlone, kOld, kCapture };
constexpr const char* kPathNames[] = {"demo alone", "old capture", "capture"};

struct Result {
    double wall = 0, ownCpu = 0, encoderCpu = 0, virtualSeconds = 0;
    double megabytes = 0;
};

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string seconds(uint64_t refreshes) { return std::to_string(double(refreshes) / pc::kRefreshRate); }

// The old path as the host had it.
class OldCapture {
public:
    void frame(uint64_t index) {
        const pc::Picture& picture = pc::displayedPicture();
        if (pipe_ < 0) {
            if (picture.width == 0) return;
            firstRefresh_ = index;
            start(picture.width, picture.height);
        }
        const size_t bytes = size_t(width_) * size_t(height_) * 3;
        const uint8_t* data = picture.rgb.data();
        if (picture.width != width_ || picture.height != height_) {
            black_.assign(bytes, 0);
            data = black_.data();
        }
        for (size_t done = 0; done < bytes;) {
            const ssize_t written = write(pipe_, data + done, bytes - done);
            if (written <= 0) return;
            done += size_t(written);
        }
    }

    // Ends the encoder and muxes the sound in.
    void finish(const std::string& video, const std::string& wav, const std::string& out) {
        if (pipe_ < 0) return;
        close(pipe_);
        pc::waitProcess(encoder_);
        const uint64_t audioStart = pc::audioStartRefresh();
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                                         "file:" + video};
        if (audioStart >= firstRefresh_) {
            argv.insert(argv.end(), {"-itsoffset", seconds(audioStart - firstRefresh_)});
        } else {
            argv.insert(argv.end(), {"-ss", seconds(firstRefresh_ - audioStart)});
        }
        argv.insert(argv.end(), {"-i", "file:" + wav, "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac",
                                 "-b:a", "192k", "file:" + out});
        pc::waitProcess(pc::spawnProcess(argv, -1));
    }

    void setVideo(const std::string& video) { video_ = video; }

private:
    void start(int width, int height) {
        width_ = width;
        height_ = height;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        const std::string doubled = width < 640 ? "scale=iw*2:ih*2:flags=neighbor," : "";
        encoder_ = pc::spawnProcess(
            {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pixel_format", "rgb24",
             "-video_size", std::to_string(width) + "x" + std::to_string(height), "-framerate",
             std::to_string(pc::kRefreshRate), "-i", "pipe:0", "-vf", doubled + "setdar=4/3", "-c:v", "libx264",
             "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", "file:" + video_},
            fds[0]);
        close(fds[0]);
        pipe_ = fds[1];
    }

    std::string video_;
    int pipe_ = -1, encoder_ = -1;
    int width_ = 0, height_ = 0;
    uint64_t firstRefresh_ = 0;
    std::vector<uint8_t> black_;
};

// One run in this child process.
struct ChildRun {
    Path path = kAlone;
    std::string dir;
    int resultFd = -1;
    Clock::time_point start;
    OldCapture old;
    PackArchive archive;
};
ChildRun gRun;

std::string output(const std::string& dir, Path path) { return dir + (path == kOld ? "/old.mp4" : "/capture.mp4"); }

// The end of the run, at exit: a scripted Escape ends the sequence through quitDemo.
void finishRun() {
    if (gRun.path == kOld) gRun.old.finish(gRun.dir + "/old.mkv", gRun.dir + "/old.wav", output(gRun.dir, kOld));
    pc::powerOff(nullptr);
    Result result;
    result.wall = std::chrono::duration<double>(Clock::now() - gRun.start).count();
    result.ownCpu = cpuSeconds(RUSAGE_SELF);
    result.encoderCpu = cpuSeconds(RUSAGE_CHILDREN);
    result.virtualSeconds = double(pc::now()) / pc::kSampleRate;
    std::error_code ignored;
    if (gRun.path != kAlone) result.megabytes = double(std::filesystem::file_size(output(gRun.dir, gRun.path), ignored)) / 1e6;
    if (write(gRun.resultFd, &result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
}

[[noreturn]] void runChild(const DemoMode& mode, Path path, double limit, const std::string& dir, int resultFd) {
    gRun.path = path;
    gRun.dir = dir;
    gRun.resultFd = resultFd;
    pc::HostSettings settings;
    settings.card = pc::findCard(mode.card);
    if (limit > 0) settings.keys.push_back({uint64_t(limit * pc::kSampleRate), 27});
    if (path == kCapture) {
        settings.capturePath = output(dir, kCapture);
    } else {
        settings.wavPath = dir + (path == kOld ? "/old.wav" : "/alone.wav");
    }
    if (path == kOld) {
        gRun.old.setVideo(dir + "/old.mkv");
        settings.refreshObserver = [](uint64_t refresh) { gRun.old.frame(refresh); };
    }
    std::atexit(finishRun);
    gRun.start = Clock::now();
    Options options;
    options.videoRequest = mode.videoRequest;
    std::string error;
    if (!startHeadless(settings, options, gRun.archive, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        _exit(1);
    }
    playSequence(screen);
    quitDemo();
}

bool runPath(const DemoMode& mode, Path path, double limit, const std::string& dir, Result& result) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        runChild(mode, path, limit, dir, fds[1]);
    }
    close(fds[1]);
    const bool read = child > 0 && ::read(fds[0], &result, sizeof result) == ssize_t(sizeof result);
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    const char* size = argc > 1 ? argv[1] : "320x200";
    const double limit = argc > 2 ? std::atof(argv[2]) : 0;
    const DemoMode* mode = findDemoMode(size);
    if (!mode || argc > 3 || limit < 0) {
        std::fprintf(stderr, "usage: %s [320x200 | 640x480 | 800x600] [seconds]\n", argv[0]);
        return 2;
    }
    if (!pc::programAvailable("ffmpeg")) {
        std::fprintf(stderr, "no ffmpeg on PATH\n");
        return 1;
    }
    if (!enterDataFolder(VANTORIN_DATA_DIR)) return 1;
    char dirTemplate[] = "/tmp/bench_capture.XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    std::error_code failure;  // a folder left behind is no reason to fail the bench

    Result results[3];
    for (Path path : {kAlone, kOld, kCapture}) {
        if (!runPath(*mode, path, limit, dir, results[path])) {
            std::fprintf(stderr, "the %s run failed\n", kPathNames[path]);
            std::filesystem::remove_all(dir, failure);
            return 1;
        }
    }
    std::filesystem::remove_all(dir, failure);

    std::printf("%s, %.1f s of the demo, one run after another\n\n", size, results[kAlone].virtualSeconds);
    std::printf("%-12s %8s %8s %9s %12s %10s %8s\n", "path", "wall s", "x real", "demo cpu", "encoder cpu",
                "total cpu", "file MB");
    for (Path path : {kAlone, kOld, kCapture}) {
        const Result& r = results[path];
        std::printf("%-12s %8.1f %8.2f %9.1f %12.1f %10.1f %8.1f\n", kPathNames[path], r.wall,
                    r.virtualSeconds / r.wall, r.ownCpu, r.encoderCpu, r.ownCpu + r.encoderCpu, r.megabytes);
    }
    const Result& o = results[kOld];
    const Result& c = results[kCapture];
    std::printf("\ncapture / old capture: wall %.2f, demo cpu %.2f, encoder cpu %.2f, total cpu %.2f, file %.2f\n",
                c.wall / o.wall, c.ownCpu / o.ownCpu, c.encoderCpu / o.encoderCpu,
                (c.ownCpu + c.encoderCpu) / (o.ownCpu + o.encoderCpu), c.megabytes / o.megabytes);
    return 0;
}
