// The host's life around the machine: power-on from settings, the hooks that show and capture
// frames, and the exit handler.
#include "host/session.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "host/local_time.h"
#include "host/output_paths.h"
#include "host/png_writer.h"
#include "host/power_on.h"
#include "host/sdl_audio.h"
#include "host/text_screen.h"
#include "host/video_capture.h"
#include "host/window.h"
#include "platform/memory.h"
#include "platform/stop_request.h"

namespace pc {
namespace {

struct Session {
    bool running = false;
    bool window = false;
    std::string framesDir;
    int framesEvery = 1;
    std::function<void(uint64_t, const Picture&)> frameObserver;
    std::function<void(uint64_t)> refreshObserver;
    uint64_t presents = 0;
    bool frameWriteFailed = false;
    VideoCapture capture;
    OutputFile wav;  // VANTORIN_WAV, or the capture's temporary for the sound
    bool removeWav = false;
};

Session gSession;

void onPresented() {
    const uint64_t index = gSession.presents++;
    if (gSession.window) showInWindow();
    const bool keepFrame = (!gSession.framesDir.empty() || gSession.frameObserver) &&
                           index % uint64_t(gSession.framesEvery) == 0;
    // Turning video RAM into RGB costs more than the present itself: only for a frame kept.
    if (!keepFrame) return;
    const Picture& picture = displayedPicture();
    if (picture.width > 0 && gSession.frameObserver) gSession.frameObserver(index, picture);
    if (picture.width > 0 && !gSession.framesDir.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(index));
        std::string path = (std::filesystem::path(gSession.framesDir) / name).string();
        if (!writePng(path, picture) && !gSession.frameWriteFailed) {
            gSession.frameWriteFailed = true;
            std::fprintf(stderr, "vantorin: could not write %s\n", path.c_str());
            requestStop(1);
        }
    }
}

void onRefreshed(uint64_t index) {
    if (gSession.refreshObserver) gSession.refreshObserver(index);
    if (gSession.capture.active()) gSession.capture.addFrame(index, displayedIndices());
}

// SIGINT and SIGTERM end the run at the next poll, through the exit handlers. Before the run has
// anything to finish, and for a second signal while the first is handled, they end the program
// at once, as they would without a handler, leaving no output that the start created and
// nothing wrote to.
void onStopSignal(int signal) {
    if (requestedStop() == 0 && requestStop(128 + signal)) return;
    removeUnwrittenOutputs();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // An output past the file size limit then fails its write, which is reported, instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

bool powerOnWith(const HostSettings& settings, std::string& error) {
    powerOff(nullptr);
    gSession = Session{};
    if (!settings.framesDir.empty() && !prepareFramesDir(settings.framesDir, error)) return false;
    // The kit writes the sound through the file opened here; one this start created goes again
    // with a later refusal.
    OutputFile wav;
    if (!settings.wavPath.empty() && !openOutputFile("VANTORIN_WAV", settings.wavPath, wav, error)) return false;
    VideoCapture capture;
    if (!settings.capturePath.empty() &&
        (!checkOutputFile("VANTORIN_CAPTURE", settings.capturePath, OutputKind::withTemporaries, error) ||
         !capture.open(settings.capturePath, error) ||
         (!wav.isOpen() && !createTemporary("VANTORIN_CAPTURE", settings.capturePath, ".audio.wav", wav, error)))) {
        return false;
    }
    bool window = settings.host == HostKind::window;
    std::string windowError;
    if (window && !openWindowHost(windowError)) {
        if (settings.hostChosen) {
            error = "VANTORIN_HOST=window but no display can be used (" + windowError + ")";
            return false;
        }
        std::fprintf(stderr, "vantorin: no display can be used (%s); running headless\n", windowError.c_str());
        window = false;
    }

    MachineConfig config;
    config.card = settings.card;
    config.virtualTime = !window;
    config.presentCost = settings.speed;
    config.startTimeOfDay = settings.timeOfDay ? *settings.timeOfDay : window ? localTimeOfDay() : kDefaultTimeOfDay;
    resetMachine(config);
    for (const KeyPress& press : settings.keys) scheduleKey(press.atSample, press.key);

    gSession.running = true;
    gSession.window = window;
    gSession.framesDir = settings.framesDir;
    gSession.framesEvery = settings.framesEvery;
    gSession.frameObserver = settings.frameObserver;
    gSession.refreshObserver = settings.refreshObserver;
    gSession.capture = std::move(capture);
    gSession.removeWav = settings.wavPath.empty();
    gSession.wav = std::move(wav);
    setAudioCapturePath(gSession.wav.path().c_str(), gSession.wav.fd());
    sound::setOutput(&sdlAudioOutput());

    HostHooks hooks;
    hooks.pollEvents = window ? pumpWindowEvents : nullptr;
    hooks.sleep = window ? windowSleep : nullptr;
    hooks.presented = onPresented;
    hooks.refreshed = gSession.capture.active() || gSession.refreshObserver ? onRefreshed : nullptr;
    setHostHooks(hooks);
    return true;
}

bool powerOff(std::FILE* textOut) {
    if (!gSession.running) return true;
    gSession.running = false;
    stopRefreshTimer();
    setHostHooks(HostHooks{});
    bool captured = gSession.capture.finish(gSession.wav, audioStartRefresh());
    if (gSession.removeWav) {
        gSession.wav.remove();
    } else if (gSession.wav.empty()) {
        // A window plays through SDL audio, and the sound set-up may pick no sound at all.
        std::fprintf(stderr, "vantorin: nothing was written to %s (the sound kit's wave writer did not run)\n",
                     gSession.wav.path().c_str());
    }
    gSession.wav.close();
    if (gSession.window) closeWindowHost();
    setAudioCapturePath(nullptr);
    if (textOut && inTextMode() && graphicsModeSeen()) {
        int row = 0, column = 0;
        cursorPosition(row, column);
        std::string text = textScreenAnsi(physical(0xB8000), row, column);
        std::fwrite(text.data(), 1, text.size(), textOut);
        std::fflush(textOut);
    }
    return captured;
}

uint64_t presentCount() { return gSession.presents; }

void powerOn() {
    HostSettings settings;
    std::string error;
    Environment environment = [](const char* name) -> const char* { return std::getenv(name); };
    installStopSignals();
    if (!readSettings(environment, settings, error) || !powerOnWith(settings, error)) {
        std::fprintf(stderr, "vantorin: %s\n", error.c_str());
        quitSdl();
        std::exit(1);
    }
    std::atexit([] {
        bool captured = powerOff(stdout);
        quitSdl();
        // A capture that failed fails the run, whatever way the demo ended.
        if (!captured) {
            std::fflush(nullptr);
            std::_Exit(requestedStop() ? requestedStop() : 1);
        }
    });
}

}  // namespace pc
