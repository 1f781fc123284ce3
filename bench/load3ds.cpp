// Loading a 20000-face 3DS file (open, read, build into a world, close, clear) from a plain
// file and from an archive member, stored and packed, against reading the same bytes, and a
// damaged file of faces without a direction against the whole terrain. Prints the ratios at
// the end.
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

constexpr int zeroFaces = 8000;

// A damaged mesh: every face all zeros, so no face has a direction and every corner meets at
// one vertex (whose 24000 uses smoothing once walked for each corner). Its material is not
// loaded, so the faces get the default one, which is gouraud shaded.
std::vector<uint8_t> zerosFile() {
    content::MeshObject object;
    object.mesh.name = "zeros";
    object.mesh.vertices.push_back({0, 0, 0});
    for (int f = 0; f < zeroFaces; ++f) object.mesh.addFace(0, 0, 0, "unloaded");
    return content::write3ds({object}, {});
}

ReadFiles& zeros() {
    static ReadFiles instance("load3ds_zeros", zerosFile(), "zeros.3ds", "PACKEDZ.3DS", "STOREDZ.3DS");
    return instance;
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
void loadFile(benchmark::State& state, const char* path, int expectedFaces) {
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        new Material(world.get(), "grass");
        new Material(world.get(), "rock");
        state.ResumeTiming();
        Reader3DS reader;
        reader.open(path);
        reader.read();
        reader.build(world.get(), nullptr);
        reader.close();
        reader.clear();
        faces = world->faceTotal;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    if (faces != expectedFaces) state.SkipWithError("the file did not load whole");
}

void load(benchmark::State& state, const std::string& which) { loadFile(state, source(which), 2 * gridSide * gridSide); }
void loadZeros(benchmark::State& state) { loadFile(state, zeros().plain.c_str(), zeroFaces); }

BENCHMARK(freadPlain)->Name("fread plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zpRead, stored, "stored.3ds")->Name("ZPfread stored")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zpRead, packed, "packed.3ds")->Name("ZPfread packed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, plain, "plain")->Name("load plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, stored, "stored.3ds")->Name("load stored")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, packed, "packed.3ds")->Name("load packed")->Unit(benchmark::kMillisecond);
BENCHMARK(loadZeros)->Name("load zeros")->Unit(benchmark::kMillisecond);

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
    std::printf("a damaged file, %d faces of zeros:\n", zeroFaces);
    reporter.ratio("load zeros / load plain", "load zeros", "load plain");
    benchmark::Shutdown();
    return 0;
}
