// avsync_probe: how far the heard sound lies from the shown picture, live, in the window host or
// on the page. A module clicks every 56 refreshes (0.8 s) through the sound kit, over a quiet
// tone, while the screen turns white at the same refreshes, counted by the kit's screen timer
// from the module's start as a scene would count them. What is measured: watch.h.
//
//   avsync_probe [clicks] ["recorder command"]   (scripts/avsync.sh; the page: bench/web_avsync.mjs)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/power_on.h"
#include "music/music.h"
#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "s3m_writer.h"
#include "watch.h"

namespace {

constexpr int kClickEvery = 56;  // refreshes: 8 rows at tempo 150, speed 6 (a row is 7 refreshes)
constexpr int kFlashRefreshes = 3;

// A quiet tone throughout (a gap in it is an underrun) and a loud click every 8 rows from row 8.
std::vector<uint8_t> clickModule() {
    s3m::Module m;
    m.title = "avsync probe";
    m.initialSpeed = 6;
    m.initialTempo = 150;
    m.channelPan = {8, 8};
    s3m::Instrument tone;
    tone.name = "tone";
    for (int i = 0; i < 64; ++i) tone.pcm.push_back(int8_t(i % 32 < 16 ? 40 : -40));
    tone.loop = true;
    tone.loopEnd = uint32_t(tone.pcm.size());
    s3m::Instrument click;
    click.name = "click";
    for (int i = 0; i < 48; ++i) click.pcm.push_back(int8_t(i % 4 < 2 ? 127 : -127));
    m.instruments = {tone, click};
    m.patterns.resize(2);
    m.patterns[0].at(0, 0) = {.note = s3m::note(3, 0), .instrument = 1, .volume = 12};
    for (int p = 0; p < 2; ++p) {
        for (int row = p == 0 ? 8 : 0; row < s3m::kRows; row += 8) {
            m.patterns[p].at(row, 1) = {.note = s3m::note(5, 0), .instrument = 2, .volume = 64};
        }
    }
    m.orders = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    return s3m::writeS3M(m);
}

std::atomic<int> gTicks{0};

void onFrame() { gTicks.fetch_add(1); }

int waitForTick(int after) {
    int now;
    while ((now = gTicks.load()) <= after) pc::poll();
    return now;
}

void setMode13() {
    pc::RealModeRegisters regs{};
    regs.eax = 0x0013;
    regs.flags = pc::cpuFlags();
    pc::dpmiSimulateRealModeInterrupt(pc::kVideoBiosInterrupt, 0, regs);
    const uint8_t dac[2][3] = {{0, 0, 0}, {63, 63, 63}};
    pc::outp(pc::kDacWriteIndexPort, 0);
    for (const auto& entry : dac) {
        for (uint8_t c : entry) pc::outp(pc::kDacDataPort, c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const char* modulePath = "avsync_probe.s3m";
    {
        std::vector<uint8_t> bytes = clickModule();
        FILE* file = std::fopen(modulePath, "wb");
        const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file) std::fclose(file);
        if (!written) {
            std::fprintf(stderr, "avsync_probe: cannot write %s\n", modulePath);
            return 1;
        }
    }
    pc::powerOn();
    if (pc::virtualTime()) {
        std::fprintf(stderr, "avsync_probe: needs real time (VANTORIN_HOST=window)\n");
        return 1;
    }
    avsync::watchOutput();
    initSound(Options{});
    MusicModule* module = nullptr;
    if (sound::config().device != sound::kSdlOutput || loadMusic(modulePath, &module) != 0) {
        std::fprintf(stderr, "avsync_probe: no sound output or no module\n");
        return 1;
    }
    setMode13();
    startScreenTimer(screenSyncValue(), onFrame);
    avsync::startRecorder(argc > 2 ? argv[2] : nullptr);
    // The output settles before the music starts: half a second of asking at its rate (a sound
    // server may hold the first fills back for a while).
    for (int t = 0, settled = 0; settled < 35 && t < 10 * 70;) {
        t = waitForTick(t);
        settled = avsync::outputPulling() ? settled + 1 : 0;
    }

    const int first = waitForTick(gTicks.load());
    playMusic(module);
    for (int refresh = first + 1; refresh <= first + clicks * kClickEvery + 20; ++refresh) {
        refresh = waitForTick(refresh - 1);
        // A flash lasts three refreshes, so that a display slower than 70 Hz shows it too; the
        // first click comes at row 8.
        const int sinceClick = (refresh - first) % kClickEvery;
        const bool lit = refresh - first >= kClickEvery && sinceClick < kFlashRefreshes;
        std::memset(pc::physical(0xA0000), lit ? 1 : 0, 64000);
        pc::framePresented();
    }
    stopMusic(module);
    freeMusic(module);
    stopScreenTimer();
    closeSound();
    std::remove(modulePath);
    avsync::stopAndReport();
    std::exit(0);  // as the demo ends: the page hears of the end only through exit
}
