// Reading 1 MB through the ZP layer, packed and stored, against fread of the same bytes from a
// plain file, and the cost of seeking back into a packed member. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pack/pack_file.h"
#include "ratio_reporter.h"
#include "read_files.h"

namespace {

// A whole number of chunks, so the chunked read loops below get 256 full chunks and then stop on
// an empty read.
constexpr size_t memberSize = 1 << 20;
constexpr size_t chunkSize = 4096;

// Texture-like: a few common values, packs to about half.
std::vector<uint8_t> memberContent() {
    std::mt19937 random(1);
    std::vector<uint8_t> content(memberSize);
    // The factors are 0 to 15 and 0 to 3, so the bytes run from 0 to 45 and about 30% are zero (1
    // - 15/16 * 3/4).
    for (uint8_t& b : content) b = uint8_t((random() >> 28) * (random() >> 30));
    return content;
}

ReadFiles& files() {
    static ReadFiles instance("pack", memberContent(), "plain.bin", "PACKED", "STORED");
    return instance;
}

void plainFread(benchmark::State& state) {
    files();
    std::vector<uint8_t> chunk(chunkSize);
    for (auto _ : state) {
        FILE* file = std::fopen(files().plain.c_str(), "rb");
        while (std::fread(chunk.data(), 1, chunk.size(), file) == chunk.size()) {}
        std::fclose(file);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memberSize));
}

void memberFread(benchmark::State& state, const char* name) {
    // Nothing else in this function touches the shared files, so this call makes sure the archive
    // is built and opened even when a filter runs this benchmark alone. It also keeps the packing
    // out of the timed loop.
    files();
    std::vector<uint8_t> chunk(chunkSize);
    for (auto _ : state) {
        PackFile* file = ZPfopen(name, "rb");
        while (ZPfread(chunk.data(), 1, chunk.size(), file) == 1 * chunk.size()) {}
        ZPfclose(file);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memberSize));
}

void packedGetc(benchmark::State& state) {
    files();
    for (auto _ : state) {
        PackFile* file = ZPfopen("packed", "rb");
        int sum = 0;
        // c is an int so that the end mark -1 stays apart from the byte values. The sum cannot
        // overflow: 45 * 1048576 is about 47 million.
        for (int c; (c = ZPgetc(file)) != -1;) sum += c;
        ZPfclose(file);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memberSize));
}

// Each iteration leaves the window: back to the middle, then further on past the window.
void packedSeekBack(benchmark::State& state) {
    files();
    PackFile* file = ZPfopen("packed", "rb");
    long targets[2] = {long(memberSize / 2), long(memberSize / 2 + 3 * 16384)};
    int i = 0;
    for (auto _ : state) {
        // i goes 1, 0, 1 and so on, so offsets 573440 and 524288 alternate and the reported time
        // is the mean over forward and backward seeks. The file stays open, so no open or close is
        // timed.
        ZPfseek(file, targets[i ^= 1], SEEK_SET);
        benchmark::DoNotOptimize(ZPgetc(file));
    }
    ZPfclose(file);
}

// These names must match the strings given to ratio() in main, which prints nothing for a name
// without a time. The units must agree too, since the reporter keeps each time in its benchmark's
// own unit.
BENCHMARK(plainFread)->Name("fread plain 1MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memberFread, stored, "stored")->Name("ZPfread stored 1MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memberFread, packed, "packed")->Name("ZPfread packed 1MB")->Unit(benchmark::kMillisecond);
BENCHMARK(packedGetc)->Name("ZPgetc packed 1MB")->Unit(benchmark::kMillisecond);
BENCHMARK(packedSeekBack)->Name("ZPfseek packed to ~512KB + ZPgetc")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (time / time):\n");
    // The times are recorded while the benchmarks run, so the ratios have to come after that call.
    reporter.ratio("stored member / plain fread", "ZPfread stored 1MB", "fread plain 1MB");
    reporter.ratio("packed member / plain fread", "ZPfread packed 1MB", "fread plain 1MB");
    reporter.ratio("packed getc / plain fread", "ZPgetc packed 1MB", "fread plain 1MB");
    reporter.ratio("one seek back / packed sequential 1MB", "ZPfseek packed to ~512KB + ZPgetc", "ZPfread packed 1MB");
    benchmark::Shutdown();
    return 0;
}
