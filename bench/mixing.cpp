// Cost of mixing one second of a 16-channel module, in the 630-frame blocks that virtual time
// asks for. "share_of_realtime" is mixing time per second of sound.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/kit.h"
#include "sound/mixer.h"
#include "sound/module.h"
#include "s3m_writer.h"

namespace {

// Sixteen channels, each with its own looping tone, and a new note on every channel each row.
std::vector<uint8_t> sixteenChannelModule() {
    s3m::Module m;
    m.title = "mixing bench";
    for (int c = 0; c < s3m::kMaxChannels; ++c) m.channelPan.push_back(uint8_t(c % 16));
    for (int k = 0; k < 4; ++k) {
        s3m::Instrument in;
        in.name = "tone " + std::to_string(k);
        // The first sine repeats every 128 / (k + 1) samples, so the 4096 samples hold whole
        // cycles of it: 32 for k = 0, 128 for k = 3. The two peaks add up to at most 60 + 30 = 90,
        // which fits int8_t.
        for (int i = 0; i < 4096; ++i)
            in.pcm.push_back(int8_t(60 * std::sin(i * (k + 1) * 2 * M_PI / 128) + 30 * std::sin(i * 2 * M_PI / 31)));
        in.loop = true;
        in.loopEnd = uint32_t(in.pcm.size());
        m.instruments.push_back(in);
    }
    m.patterns.resize(1);
    // Instrument numbers run from 1 to 4, and a channel changes instrument on each row. Row 1,
    // channel 2 gets note(5, 7) and instrument 4.
    for (int row = 0; row < s3m::kRows; ++row)
        for (int c = 0; c < s3m::kMaxChannels; ++c)
            m.patterns[0].at(row, c) = {.note = s3m::note(3 + c % 3, (row * 5 + c * 7) % 12),
                                        .instrument = uint8_t(1 + (row + c) % 4), .volume = 40};
    m.orders = {0};
    return s3m::writeS3M(m);
}

void mixOneSecond(benchmark::State& state) {
    int mode = int(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vantorin-mixing-" + std::to_string(getpid()) + ".s3m")).string();
    std::vector<uint8_t> bytes = sixteenChannelModule();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openModuleFile reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    sound::Module* module = nullptr;
    int error = sound::openModuleFile(path.c_str(), &module);
    // Deleted before the error check, so the early return leaves no file behind either.
    std::filesystem::remove(path);
    if (error) {
        state.SkipWithError(sound::errorMessage(error));
        return;
    }
    sound::Mixer mixer(44100, mode);
    std::vector<uint8_t> block(size_t(sound::kMaxMixRate) * 4);
    for (auto _ : state) {
        // Seventy blocks of 44100 / 70 = 630 frames make one second. The refresh count restarts
        // with each iteration, but the player is not reset here.
        for (uint64_t refresh = 0; refresh < 70; ++refresh) {
            size_t frames = sound::framesForRefresh(44100, refresh);
            mixer.render(module->player, block.data(), frames);
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    // The rate flag gives iterations per second of measured time, and kInvert turns that into
    // seconds per iteration. As one iteration mixes one second, 5 ms per iteration reads as 0.005.
    state.counters["share_of_realtime"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    sound::destroyModule(module);
}

BENCHMARK(mixOneSecond)
    ->ArgName("mode")
    ->Arg(sound::k16Bit | sound::kMono)
    ->Arg(sound::k8Bit | sound::kMono)
    ->Arg(sound::k16Bit | sound::kStereo)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
