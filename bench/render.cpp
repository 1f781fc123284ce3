// Filler throughput on large triangles, whole frames of a 10000-face world and of eight stacked
// layers that hide each other, each also given
// as a ratio ("x_clear_present") to clearScreen plus presentScreen of a screen of the same size on
// the virtual machine, in the mode the program sets on that card, measured in the same run. The
// machine runs bare as in the display tests: no host is attached, so a present is the program's
// own copy to video memory (bank by bank in VESA modes), without a host's picture conversion.
#include "render/render.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/color_map.h"
#include "demo_modes.h"
#include "engine/material.h"
#include "lit_world.h"
#include "render/fillers.h"
#include "video/display.h"

namespace {

struct Size {
    int width, height;
    float aspect;
    const DemoMode& mode;  // the card and video request whose mode has this size
};
const Size sizes[] = {{320, 200, 0.83f, kDemoModes[0]}, {640, 480, 1.0f, kDemoModes[1]}, {800, 600, 1.0f, kDemoModes[2]}};

// Runs body with the machine reset and the display started in the mode of s.
template <class Body>
void onMachine(const Size& s, Body body) {
    startDemoMode(s.mode);
    if (screen.width != s.width || screen.height != s.height) {
        std::fprintf(stderr, "card %s set %dx%d, not %dx%d\n", s.mode.card, screen.width, screen.height, s.width,
                     s.height);
        std::exit(1);
    }
    body();
    closeDisplay();
}

void clearAndPresent() {
    clearScreen(screen);
    presentScreen(screen);
    benchmark::ClobberMemory();
}

// Seconds per clear plus present, measured once per size for at least 0.2 s.
double baseline(const Size& s) {
    static std::map<int, double> measured;
    auto it = measured.find(s.width);
    if (it != measured.end()) return it->second;
    double seconds = 0;
    onMachine(s, [&] {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        long rounds = 0;
        while (clock::now() - start < std::chrono::milliseconds(200)) {
            for (int i = 0; i < 100; ++i) clearAndPresent();
            rounds += 100;
        }
        seconds = std::chrono::duration<double>(clock::now() - start).count() / double(rounds);
    });
    return measured[s.width] = seconds;
}

// Runs body once per iteration, timing it, and reports the ratio to the baseline.
template <class Body>
void timed(benchmark::State& state, const Size& s, Body body) {
    const double base = baseline(s);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    for (auto _ : state) body();
    const double perIteration =
        std::chrono::duration<double>(clock::now() - start).count() / double(state.iterations());
    state.counters["x_clear_present"] = perIteration / base;
    state.counters["baseline_us"] = base * 1e6;
}

// The baseline itself through the benchmark loop: its ratio shows the measurement's spread.
void clearPlusPresent(benchmark::State& state) {
    const Size& s = sizes[state.range(0)];
    const double base = baseline(s);
    onMachine(s, [&] { timed(state, s, clearAndPresent); });
    state.counters["baseline_us"] = base * 1e6;
}

enum FillerKind { flat, slide, colorMapped, textureFlat, textureGouraud };

// Two large triangles covering the whole buffer, lit and textured as the filler needs.
void filler(benchmark::State& state) {
    const Size& s = sizes[state.range(0)];
    const FillerKind kind = FillerKind(state.range(1));
    World world;
    std::vector<uint8_t> pixels(size_t(s.width) * s.height);
    Camera* camera = new Camera(&world, "camera", nullptr, pixels.data(), s.width, s.height, s.width,
                                float(s.width), float(s.width) * s.aspect);
    Material* m = new Material(&world, "m");
    m->colorMap = new ColorMap(&world, "map");
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 256; ++c) m->colorMap->table[r][c] = uint8_t(c * r / 31);
    m->shadingModel = kind == flat || kind == textureFlat ? kFlatShading : kGouraudShading;
    if (kind == slide) m->colorMap = nullptr;  // still owned by the world's list
    if (kind == textureFlat || kind == textureGouraud) {
        m->surfaceModel = kTextureSurface;
        m->texture = new uint8_t[256 * 256];
        for (int i = 0; i < 256 * 256; ++i) m->texture[i] = uint8_t(i * 7 + i / 256);
        m->textureWidth = m->textureHeight = 256;
    }
    Vertex v[4];
    const int corners[4][2] = {{0, 0}, {0, s.height}, {s.width, s.height}, {s.width, 0}};
    for (int k = 0; k < 4; ++k) {
        v[k].screenX = corners[k][0];
        v[k].screenY = corners[k][1];
    }
    Normal n[4];
    const float light[4] = {0.1f, 0.9f, 0.5f, 1.0f};
    for (int k = 0; k < 4; ++k) n[k].light = light[k];
    Face faces[2];
    const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) {
            faces[f].v[k] = &v[tri[f][k]];
            faces[f].n[k] = &n[tri[f][k]];
            faces[f].uv[k] = {corners[tri[f][k]][0] / 2, corners[tri[f][k]][1] / 2};
        }
        faces[f].material = m;
    }
    using Fill = void (*)(const Face&, const Camera&);
    const Fill fillers[] = {fillFlat, fillGouraudSlide, fillGouraudColorMap, fillTextureFlat, fillTextureGouraud};
    const Fill fill = fillers[kind];
    timed(state, s, [&] {
        fill(faces[0], *camera);
        fill(faces[1], *camera);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}

// Frames of the scene (clear, render), timed, with its face count.
void timedFrames(benchmark::State& state, const Size& s, LitWorld& scene) {
    timed(state, s, [&] {
        std::memset(scene.pixels.data(), 0, scene.pixels.size());
        render(*scene.camera);
        benchmark::DoNotOptimize(scene.pixels.data());
        benchmark::ClobberMemory();
    });
    state.counters["faces"] = scene.world.faceTotal;
}

// One frame of the lit world at about 10000 faces: clear, render.
void wholeFrame(benchmark::State& state) {
    const Size& s = sizes[state.range(0)];
    LitWorld scene(s.width, s.height, s.aspect, 34);
    prelight(scene.world);
    timedFrames(state, s, scene);
}

// Eight screen-filling layers of 2400 textured gouraud faces each, one behind the other: the
// nearest layer decides every pixel, so the frame is mostly faces the coverage finds hidden.
void hiddenLayers(benchmark::State& state) {
    const Size& s = sizes[state.range(0)];
    LitWorld scene(s.width, s.height, s.aspect, 2);
    Material* m = scene.textured(64, 64, kGouraudShading, 0, 1, [](int u, int v) { return (u * 5 + v * 3) & 255; });
    constexpr int columns = 40, rows = 30;
    for (int layer = 0; layer < 8; ++layer) {
        const float z = 100.0f + 40.0f * float(layer), reach = 0.7f * z;
        std::vector<Vec3> points;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i)
                points.push_back({reach * (2.0f * float(i) / columns - 1), reach * (2.0f * float(j) / rows - 1), z});
        std::vector<FaceSpec> faces;
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const int a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
                faces.push_back({{a, b, d}, m, {{{0, 0}, {4000, 0}, {4000, 4000}}}});
                faces.push_back({{a, d, c}, m, {{{0, 0}, {4000, 4000}, {0, 4000}}}});
            }
        }
        Mesh* mesh = scene.mesh(points, faces, scene.camera);
        for (int i = 0; i < mesh->normalCount; ++i) mesh->normals[i].baseLight = 0.2f + 0.1f * float(i % 7);
    }
    timedFrames(state, s, scene);
}

void allSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("size");
    for (int i = 0; i < 3; ++i) b->Arg(i);
}

void allFillers(benchmark::internal::Benchmark* b) {
    b->ArgNames({"size", "filler"});
    for (int i = 0; i < 3; ++i)
        for (int f = flat; f <= textureGouraud; ++f) b->Args({i, f});
}

}  // namespace

BENCHMARK(clearPlusPresent)->Apply(allSizes);
BENCHMARK(filler)->Apply(allFillers);
BENCHMARK(wholeFrame)->Apply(allSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(hiddenLayers)->Apply(allSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
