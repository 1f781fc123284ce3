// Loading a 20000-face 3DS file (open, read, build into a world, close, clear) from a plain
// file and from an archive member, stored and packed, against reading the same bytes. Prints
// the ratios at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "pack/pack_file.h"
#include "ratio_reporter.h"
#include "read_files.h"
#include "writer3ds.h"

namespace {

constexpr int gridSide = 100;  // 100 x 100 quads = 20000 faces, 10201 vertices

// A rolling terrain in two materials under a turned, moved mesh matrix: the shape of a scene
// model, with coordinates that do not repeat.
std::vector<uint8_t> terrainFile() {
    content::MeshObject object;
    content::Mesh& mesh = object.mesh;
    mesh.name = "terrain";
    float turn = 0.3f, c = std::cos(turn), s = std::sin(turn);
    object.matrix = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {120, -40, 5}}};
    for (int y = 0; y <= gridSide; ++y)
        for (int x = 0; x <= gridSide; ++x) {
            content::Point3 local{x * 4.0f, y * 4.0f, 6.0f * std::sin(x * 0.37f) * std::cos(y * 0.23f)};
            // Stored in world space, as the format has them.
            mesh.vertices.push_back({local.x * c - local.y * s + 120, local.x * s + local.y * c - 40, local.z + 5});
        }
    for (int y = 0; y < gridSide; ++y)
        for (int x = 0; x < gridSide; ++x) {
            int v = y * (gridSide + 1) + x;
            const char* material = (x / 10 + y / 10) % 2 ? "grass" : "rock";
            mesh.addFace(v, v + 1, v + gridSide + 2, material);
            mesh.addFace(v, v + gridSide + 2, v + gridSide + 1, material);
        }
    return content::write3ds({object}, {});
}

ReadFiles& files() {
    static ReadFiles instance("load3ds", terrainFile(), "terrain.3ds", "PACKED.3DS", "STORED.3DS");
    return instance;
}

const char* source(const std::string& which) { return which == "plain" ? files().plain.c_str() : which.c_str(); }

void freadPlain(benchmark::State& state) {
    std::vector<uint8_t> buffer(files().size);
    for (auto _ : state) {
        FILE* file = std::fopen(files().plain.c_str(), "rb");
        size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void zpRead(benchmark::State& state, const std::string& which) {
    std::vector<uint8_t> buffer(files().size);
    for (auto _ : state) {
        PackFile* file = ZPfopen(source(which), "rb");
        size_t n = ZPfread(buffer.data(), 1, buffer.size(), file);
        ZPfclose(file);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer.data());
    }
}

// The scene's sequence; the world (with the two materials loaded) is made and destroyed untimed.
void load(benchmark::State& state, const std::string& which) {
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        new Material(world.get(), "grass");
        new Material(world.get(), "rock");
        state.ResumeTiming();
        Reader3DS reader;
        reader.open(source(which));
        reader.read();
        reader.build(world.get(), nullptr);
        reader.close();
        reader.clear();
        faces = world->faceTotal;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    if (faces != 2 * gridSide * gridSide) state.SkipWithError("the file did not load whole");
}

BENCHMARK(freadPlain)->Name("fread plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zpRead, stored, "stored.3ds")->Name("ZPfread stored")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zpRead, packed, "packed.3ds")->Name("ZPfread packed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, plain, "plain")->Name("load plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, stored, "stored.3ds")->Name("load stored")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, packed, "packed.3ds")->Name("load packed")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (time / time), 20000 faces:\n");
    reporter.ratio("load stored / fread plain", "load stored", "fread plain");
    reporter.ratio("load packed / fread plain", "load packed", "fread plain");
    reporter.ratio("load plain / fread plain", "load plain", "fread plain");
    reporter.ratio("load stored / ZPfread stored", "load stored", "ZPfread stored");
    reporter.ratio("load packed / ZPfread packed", "load packed", "ZPfread packed");
    benchmark::Shutdown();
    return 0;
}
