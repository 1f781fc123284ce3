// The host's work for one captured frame, at each size: the capture's 4:2:0 frame made straight
// from video RAM (yuv_frame.h) against the RGB picture the capture used to send, each after the
// DAC changed (as at every step of a fade), with their ratio from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "demo_modes.h"
#include "host/yuv_frame.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "ratio_reporter.h"
#include "video/display.h"

namespace {

// The machine showing a frame of many colours in the mode of `s`.
void startMachine(const DemoMode& s) {
    startDemoMode(s);
    uint32_t seed = 1;
    for (int i = 0; i < screen.width * screen.height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        screen.buffer[i] = uint8_t(seed >> 24);
    }
    presentScreen(screen);
}

void changeDac(int step) {
    pc::outp(pc::kDacWriteIndexPort, 7);
    for (int c = 0; c < 3; ++c) pc::outp(pc::kDacDataPort, uint8_t(step & 63));
}

void rgbPicture(benchmark::State& state, const DemoMode& s) {
    startMachine(s);
    int step = 0;
    for (auto _ : state) {
        changeDac(++step);
        benchmark::DoNotOptimize(pc::displayedPicture().rgb.data());
    }
    closeDisplay();
}

void yuvFrame(benchmark::State& state, const DemoMode& s) {
    startMachine(s);
    pc::YuvFrame frame(screen.width, screen.height);
    int step = 0;
    for (auto _ : state) {
        changeDac(++step);
        frame.show(pc::displayedIndices());
        benchmark::DoNotOptimize(frame.planes().data());
    }
    closeDisplay();
}

}  // namespace

int main(int argc, char** argv) {
    for (const DemoMode& s : kDemoModes) {
        benchmark::RegisterBenchmark((std::string("old_rgb_picture/") + s.size).c_str(), rgbPicture, s);
        benchmark::RegisterBenchmark((std::string("yuv_frame/") + s.size).c_str(), yuvFrame, s);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nyuv frame / old rgb picture, same run:\n");
    for (const DemoMode& s : kDemoModes) {
        reporter.ratio(s.size, std::string("yuv_frame/") + s.size, std::string("old_rgb_picture/") + s.size);
    }
    return 0;
}
