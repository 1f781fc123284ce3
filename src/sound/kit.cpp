// The kit's state and calls. The playing module is read by whoever mixes: the host's audio
// thread (SDL output), the refresh timer thread (wave writer in real time) or the clock's audio
// listener on the main flow (wave writer in virtual time). The main flow changes it only under
// MixLock, and destroys a module only after detaching it.
#include "sound/kit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "sound/device.h"
#include "sound/menu.h"
#include "sound/mixer.h"
#include "sound/module.h"
#include "sound/output.h"
#include "sound/wave.h"

namespace sound {
namespace {

struct Kit {
    Config config;
    Config active;  // the setting init started with; config may change meanwhile
    bool initialized = false;
    std::optional<Mixer> mixer;
    const Output* output = nullptr;  // the host's output as opened
    bool outputOpen = false;
    WaveWriter wave;
    std::mutex waveMutex;  // the wave writer's mixing against the main flow
    std::vector<uint8_t> block;
    Module* playing = nullptr;
    std::vector<Module*> loaded;  // not yet freed; the program leaves its last module to the exit
    uint64_t timerRefresh = 0;  // refreshes seen by the timer thread (real-time wave writer)
    std::atomic<TimerCallback> beforeRetrace{nullptr};
    std::atomic<TimerCallback> atRetrace{nullptr};
    std::atomic<TimerCallback> inRetrace{nullptr};
};

Kit gKit;

void closeOutput() {
    if (gKit.outputOpen) gKit.output->close();
    gKit.outputOpen = false;
}

// Held by the main flow around every change the mixing thread could see.
class MixLock {
public:
    MixLock() {
        if (gKit.outputOpen) gKit.output->lock();
        else gKit.waveMutex.lock();
    }
    ~MixLock() {
        if (gKit.outputOpen) gKit.output->unlock();
        else gKit.waveMutex.unlock();
    }
    MixLock(const MixLock&) = delete;
    MixLock& operator=(const MixLock&) = delete;
};

void mix(uint8_t* out, size_t frames) {
    gKit.mixer->render(gKit.playing ? gKit.playing->player : nullptr, out, frames);
}

void mixRefreshToWave(uint64_t refreshIndex) {
    int error = 0;
    {
        std::lock_guard<std::mutex> lock(gKit.waveMutex);
        if (!gKit.wave.isOpen()) return;
        size_t frames = framesForRefresh(gKit.active.mixRate, refreshIndex);
        gKit.block.resize(frames * size_t(outputFrameBytes(gKit.active.outputMode)));
        mix(gKit.block.data(), frames);
        if (!gKit.wave.write(gKit.block.data(), gKit.block.size())) error = gKit.wave.error();
    }
    // The file is the host's: it reports the failure and ends the run.
    if (error) pc::audioCaptureFailed(error);
}

void onRefresh() {
    if (!pc::virtualTime() && gKit.active.device == kWaveWriter) mixRefreshToWave(gKit.timerRefresh++);
    if (TimerCallback c = gKit.beforeRetrace.load()) c();
    if (TimerCallback c = gKit.atRetrace.load()) c();
    if (TimerCallback c = gKit.inRetrace.load()) c();
}

void clearTimerCallbacks() {
    gKit.beforeRetrace.store(nullptr);
    gKit.atRetrace.store(nullptr);
    gKit.inRetrace.store(nullptr);
}

// Stops everything the kit runs and completes the wave file; the modules stay loaded.
int shutDown() {
    pc::stopRefreshTimer();
    pc::setAudioClock(nullptr);
    clearTimerCallbacks();
    closeOutput();
    bool written;
    {
        std::lock_guard<std::mutex> lock(gKit.waveMutex);
        gKit.playing = nullptr;
        written = gKit.wave.finish();
    }
    gKit.mixer.reset();
    gKit.initialized = false;
    return written ? kOk : kWaveWriteFailed;
}

[[noreturn]] void endProgram(const char* prefix, int error) {
    std::fprintf(stderr, "%s%s\n", prefix, errorMessage(error));
    std::exit(255);
}

// The kit closes itself before it ends the program.
[[noreturn]] void fail(int error) {
    if (gKit.initialized) shutDown();
    endProgram("MIDAS Error: ", error);
}

// An exit that bypasses close (another part's fatal error, the window closed) stops the output's
// audio thread before the kit's state is destroyed under it, and still leaves a complete WAV.
// Modules the program never freed go with the process, as DOS would take their memory back.
void stopOutputAtExit() {
    closeOutput();
    std::lock_guard<std::mutex> lock(gKit.waveMutex);
    gKit.wave.finish();
    gKit.playing = nullptr;
    for (Module* module : gKit.loaded) destroyModule(module);
    gKit.loaded.clear();
}

void openDevice() {
    const Config& c = gKit.active;
    if (c.device == kWaveWriter) {
        const char* path = pc::audioCapturePath();
        if (!path) fail(kNoWaveFile);
        const int channels = outputChannels(c.outputMode), bytes = outputBytesPerSample(c.outputMode);
        if (!gKit.wave.open(path, pc::audioCaptureFile(), c.mixRate, channels, bytes)) fail(kWaveCreateFailed);
    } else if (c.device == kSdlOutput) {
        gKit.output = hostOutput();
        gKit.outputOpen = gKit.output && gKit.output->open(c.mixRate, c.outputMode, mix);
        if (!gKit.outputOpen) fail(kDeviceFailed);
    }
}

}  // namespace

Config& config() { return gKit.config; }

void setDefaults() { gKit.config = Config{}; }

bool detect() {
    int device = detectDevice();
    if (device == kNoDevice) return false;
    gKit.config.device = device;
    return true;
}

bool configure() {
    int offered = gKit.config.device;
    if (offered < 0 || offered >= kDeviceCount) offered = detectDevice();
    if (offered == kNoDevice) offered = kNoSound;
    MenuEnd end = runMenus(stdin, stdout, gKit.config, offered);
    if (end == MenuEnd::readError) fail(kConsoleFailed);
    return end == MenuEnd::answered;
}

void init() {
    const Config& c = gKit.config;
    if (gKit.initialized) fail(kAlreadyInitialized);
    if (c.device < 0 || c.device >= kDeviceCount) fail(kBadDevice);
    if (c.mixRate < kMinMixRate || c.mixRate > kMaxMixRate) fail(kBadMixRate);
    if (!validOutputMode(c.outputMode)) fail(kBadOutputMode);

    gKit.active = c;
    gKit.mixer.emplace(c.mixRate, c.outputMode);
    openDevice();
    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(stopOutputAtExit) == 0;
    gKit.initialized = true;
    gKit.timerRefresh = 0;
    pc::startRefreshTimer(onRefresh);
    if (pc::virtualTime() && c.device == kWaveWriter) pc::setAudioClock(mixRefreshToWave);
}

void close() {
    int error = gKit.initialized ? shutDown() : kNotInitialized;
    if (error) endProgram("FATAL MIDAS uninitialization failure: ", error);
}

int loadModule(const char* fileName, Module** module) {
    if (!gKit.initialized) return kNotInitialized;
    int error = openModuleFile(fileName, module);
    if (error == kOk) gKit.loaded.push_back(*module);
    return error;
}

void playModule(Module* module, int extraChannels) {
    if (!gKit.initialized) fail(kNotInitialized);
    if (!module) fail(kBadModule);
    if (extraChannels != 0) fail(kNoEffectChannels);
    bool busy;
    {
        MixLock lock;
        busy = gKit.playing != nullptr;
        if (!busy) gKit.playing = module;
    }
    if (busy) fail(kAlreadyPlaying);
}

void stopModule(Module* module) {
    if (!gKit.initialized) fail(kNotInitialized);
    bool wasPlaying;
    {
        MixLock lock;
        wasPlaying = module && gKit.playing == module;
        if (wasPlaying) {
            gKit.mixer->fadeOut(module->player);
            gKit.playing = nullptr;
        }
    }
    if (!wasPlaying) fail(kNotPlaying);
}

int freeModule(Module* module) {
    if (!module) return kBadModule;
    if (gKit.initialized) {
        MixLock lock;
        if (gKit.playing == module) {
            gKit.mixer->fadeOut(module->player);
            gKit.playing = nullptr;
        }
    }
    std::erase(gKit.loaded, module);
    destroyModule(module);
    return kOk;
}

int syncValue() { return pc::kRefreshRate * 1000; }

int startSyncTimer(int syncValue, TimerCallback beforeRetrace, TimerCallback atRetrace,
                   TimerCallback inRetrace) {
    if (!gKit.initialized) return kNotInitialized;
    if (syncValue <= 0) return kBadSyncValue;
    gKit.beforeRetrace.store(beforeRetrace);
    gKit.atRetrace.store(atRetrace);
    gKit.inRetrace.store(inRetrace);
    return kOk;
}

int stopSyncTimer() {
    if (!gKit.initialized) return kNotInitialized;
    clearTimerCallbacks();
    return kOk;
}

}  // namespace sound
