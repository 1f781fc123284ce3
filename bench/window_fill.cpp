// The window's cost per frame without a GPU, new one-pass fill against the path it replaced,
// in one run: video RAM to an RGB picture, that to an ARGB texture, then SDL's software renderer
// clearing a 960x720 window and stretching the texture into it by nearest neighbour. The new
// path fills the window's surface straight from video RAM through the colour table, at the
// window's opening size (a whole multiple of the picture's 4:3 size) and at 960x720. The texture
// fills of the GPU path come last, old and new. Surfaces are 32-bit XRGB as under Xvfb.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "host/scaled_fill.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "support/vga_program.h"

namespace {

struct Mode {
    const char* name;
    uint16_t number;
    int width, height;
};
const Mode kModes[] = {{"320x200", 0x13, 320, 200}, {"640x480", 0x101, 640, 480}, {"800x600", 0x103, 800, 600}};

constexpr int kOldWindowW = 960, kOldWindowH = 720;

// A picture in video RAM with a colour per index; each frame then changes one pixel, so that
// nothing is kept from the frame before.
void setUp(const Mode& mode) {
    pc::resetMachine(pc::MachineConfig{});
    test::videoBios(mode.number < 0x100 ? mode.number : 0x4F02, mode.number);
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels(size_t(mode.width) * mode.height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 997);
    if (mode.number < 0x100) {
        std::memcpy(pc::physical(0xA0000), pixels.data(), pixels.size());
    } else {
        test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
    }
}
void nextFrame() { pc::physical(0xA0000)[0] ^= 1; }

struct Surface {
    SDL_Surface* surface;
    explicit Surface(int w, int h, uint32_t format = SDL_PIXELFORMAT_RGB888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(surface); }
};

// What the window drew before: the RGB picture into ARGB, each pixel repeated fx x fy times.
void oldTextureFill(const pc::Picture& picture, void* pixels, int pitch, int fx, int fy) {
    const uint8_t* rgb = picture.rgb.data();
    const int scaledW = picture.width * fx;
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * fy * pitch);
        for (int x = 0; x < picture.width; ++x, rgb += 3) {
            const uint32_t argb = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            for (int k = 0; k < fx; ++k) *row++ = argb;
        }
        uint8_t* first = static_cast<uint8_t*>(pixels) + size_t(y) * fy * pitch;
        for (int k = 1; k < fy; ++k) std::memcpy(first + size_t(k) * pitch, first, size_t(scaledW) * 4);
    }
}

SDL_Rect fourByThree(int w, int h) {
    const int fw = std::min(w, h * 4 / 3), fh = fw * 3 / 4;
    return SDL_Rect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

void oldSoftware(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    setUp(mode);
    Surface texture(mode.width, mode.height, SDL_PIXELFORMAT_ARGB8888);
    Surface window(kOldWindowW, kOldWindowH);
    SDL_SetSurfaceBlendMode(texture.surface, SDL_BLENDMODE_NONE);
    SDL_Rect target = fourByThree(kOldWindowW, kOldWindowH);
    for (auto _ : state) {
        nextFrame();
        oldTextureFill(pc::displayedPicture(), texture.surface->pixels, texture.surface->pitch, 1, 1);
        SDL_FillRect(window.surface, nullptr, 0);
        SDL_BlitScaled(texture.surface, nullptr, window.surface, &target);
        benchmark::DoNotOptimize(window.surface->pixels);
    }
}

// Fills the window's surface of `w` x `h` as the window host does.
void newFill(benchmark::State& state, int w, int h) {
    Surface window(w, h);
    const SDL_Rect target = fourByThree(w, h);
    uint8_t* origin = static_cast<uint8_t*>(window.surface->pixels) + size_t(target.y) * window.surface->pitch +
                      size_t(target.x) * 4;
    for (auto _ : state) {
        nextFrame();
        const pc::IndexedDisplay display = pc::displayedIndices();
        pc::fillScaled(display, pc::pixelTable(display, window.surface->format), 0, origin, window.surface->pitch,
                       target.w, target.h);
        benchmark::DoNotOptimize(window.surface->pixels);
    }
}

int openingFactor(const Mode& mode) {
    return std::max(1, std::min(kOldWindowW / mode.width, kOldWindowH / (mode.width * 3 / 4)));
}

void newSoftware(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    setUp(mode);
    const int factor = openingFactor(mode);
    newFill(state, mode.width * factor, mode.width * 3 / 4 * factor);
}

void newSoftwareOldWindow(benchmark::State& state) {
    setUp(kModes[state.range(0)]);
    newFill(state, kOldWindowW, kOldWindowH);
}

// The GPU path's texture in a 960x720 window: the picture by whole factors.
Surface textureFor(const Mode& mode) {
    const SDL_Rect target = fourByThree(kOldWindowW, kOldWindowH);
    return Surface(mode.width * std::max(1, target.w / mode.width), mode.height * std::max(1, target.h / mode.height),
                   SDL_PIXELFORMAT_ARGB8888);
}

// Times `fill(mode, texture)` on a fresh frame each time.
template <typename Fill>
void timeTextureFill(benchmark::State& state, Fill fill) {
    const Mode& mode = kModes[state.range(0)];
    setUp(mode);
    Surface texture = textureFor(mode);
    for (auto _ : state) {
        nextFrame();
        fill(mode, texture.surface);
        benchmark::DoNotOptimize(texture.surface->pixels);
    }
}

void oldTexture(benchmark::State& state) {
    timeTextureFill(state, [](const Mode& mode, SDL_Surface* t) {
        oldTextureFill(pc::displayedPicture(), t->pixels, t->pitch, t->w / mode.width, t->h / mode.height);
    });
}

void newTexture(benchmark::State& state) {
    timeTextureFill(state, [](const Mode&, SDL_Surface* t) {
        const pc::IndexedDisplay display = pc::displayedIndices();
        pc::fillScaled(display, pc::pixelTable(display, t->format), 0, t->pixels, t->pitch, t->w, t->h);
    });
}

void allModes(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 3; ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(oldSoftware)->Apply(allModes);
BENCHMARK(newSoftware)->Apply(allModes);
BENCHMARK(newSoftwareOldWindow)->Apply(allModes);
BENCHMARK(oldTexture)->Apply(allModes);
BENCHMARK(newTexture)->Apply(allModes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (time / time of the old path):\n");
    for (int i = 0; i < 3; ++i) {
        const std::string arg = "/" + std::to_string(i);
        const std::string mode = kModes[i].name;
        reporter.ratio(("software, opening size, " + mode).c_str(), "newSoftware" + arg, "oldSoftware" + arg);
        reporter.ratio(("software, 960x720, " + mode).c_str(), "newSoftwareOldWindow" + arg, "oldSoftware" + arg);
        reporter.ratio(("GPU texture fill, " + mode).c_str(), "newTexture" + arg, "oldTexture" + arg);
    }
    benchmark::Shutdown();
    return 0;
}
