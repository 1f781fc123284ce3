// The text overlay's costs as ratios against a plain copy of the same bytes: building the
// whiten table once per palette, and laying a text bitmap over the back buffer per frame.
#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "gfx2d/palette.h"
#include "gfx2d/text_overlay.h"
#include "records/screen.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kTextWidth = 600, kTextHeight = 36;  // a long line of the full-size font

void picturePalette(Palette& p) {
    for (int i = 0; i < 256; i++) *p.entry(i) = {uint8_t(i), uint8_t(i * 3 / 4), uint8_t(255 - i)};
}

std::vector<uint8_t> textBitmap() {
    std::vector<uint8_t> bitmap(size_t(kTextWidth) * kTextHeight);
    for (size_t i = 0; i < bitmap.size(); i++) bitmap[i] = uint8_t((i * 13 + i / 37) % 32);
    return bitmap;
}

// Times `work` and `reference` in turn each iteration; the benchmark's time is the work's, and
// the counter "x_copy" says how many plain copies of the same bytes it costs.
template <typename Work, typename Reference>
void timeAgainstCopy(benchmark::State& state, Work work, Reference reference) {
    using Clock = std::chrono::steady_clock;
    double workSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        Clock::time_point t1 = Clock::now();
        reference();
        benchmark::ClobberMemory();
        Clock::time_point t2 = Clock::now();
        double w = std::chrono::duration<double>(t1 - t0).count();
        workSeconds += w;
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(w);
    }
    state.counters["x_copy"] = copySeconds > 0 ? workSeconds / copySeconds : 0;
}

void BM_BuildWhitenTable(benchmark::State& state) {
    Palette p(256);
    picturePalette(p);
    std::vector<uint8_t> copy(sizeof whitenTable);
    timeAgainstCopy(
        state, [&] { buildWhitenTable(p); },
        [&] {
            std::memcpy(copy.data(), whitenTable, copy.size());
            benchmark::DoNotOptimize(copy.data());
        });
}

void BM_DrawTextBitmap(benchmark::State& state) {
    Palette p(256);
    picturePalette(p);
    buildWhitenTable(p);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight, 77);
    Screen screen{};
    screen.width = kWidth;
    screen.height = kHeight;
    screen.buffer = pixels.data();
    std::vector<uint8_t> bitmap = textBitmap();
    timeAgainstCopy(
        state,
        [&] {
            drawTextBitmap(20, 200, kTextWidth, kTextHeight, int(state.range(0)), bitmap.data(), screen);
            benchmark::DoNotOptimize(pixels.data());
        },
        [&] {
            for (int row = 0; row < kTextHeight; row++)
                std::memcpy(pixels.data() + size_t(200 + row) * kWidth + 20, bitmap.data() + size_t(row) * kTextWidth,
                            kTextWidth);
            benchmark::DoNotOptimize(pixels.data());
        });
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextWidth * kTextHeight);
}

BENCHMARK(BM_BuildWhitenTable)->UseManualTime();
BENCHMARK(BM_DrawTextBitmap)->Arg(16)->Arg(31)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
