// The whole wormhole scene on the headless machine: its length, Space and Escape in every
// phase, nothing left behind, and reviewed frames at 320x200 and 640x480.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/clock.h"
#include "records/screen.h"
#include "scene_harness.h"
#include "scenes/wormhole.h"
#include "support/golden.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

// When the scene started and returned: frame counts and virtual time.
struct Span {
    int startFrame = 0, endFrame = 0;
    uint64_t startSample = 0, endSample = 0;
};
Span gSpan;

void timedWormhole(Screen& s) {
    gSpan.startFrame = s.frameCount;
    gSpan.startSample = pc::now();
    wormholeScene(s);
    gSpan.endFrame = s.frameCount;
    gSpan.endSample = pc::now();
}

// 15.5 s of approach (up to the first frame with z at least 1000, elapsed 1085), 15 s of
// endless tube, 6 s of morph and 22 s of corridor.
constexpr int kSceneFrames = 1085 + 15 * 70 + 6 * 70 + 22 * 70;

uint64_t fnv(const std::vector<uint8_t>& bytes) { return test::fnv1a(bytes.data(), bytes.size()); }

std::string keep(const std::string& from, const std::string& name) {
    std::filesystem::path out = std::filesystem::path(VANTORIN_BINARY_DIR) / "test-output" / "wormhole";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(from, out / name, std::filesystem::copy_options::overwrite_existing);
    return (out / name).string();
}

struct Moment {
    int present;  // index of the present since power-on
    const char* what;
    uint64_t hash;  // FNV-1a of the RGB picture, looked at when it was recorded
};

// Runs the whole scene from power-on, keeps the frames of `moments` under test-output/wormhole/
// and compares them with their reviewed hashes. Returns the scene's length in frames.
int expectMoments(test::SceneRun run, const char* prefix, const std::vector<Moment>& moments) {
    const std::filesystem::path dir =
        std::filesystem::path(VANTORIN_BINARY_DIR) / "test-output" / (std::string("wormhole-run-") + prefix);
    std::filesystem::remove_all(dir);
    run.framesDir = (dir / "frames").string();
    std::filesystem::create_directories(run.framesDir);
    test::runScene(run, timedWormhole);
    const int frames = gSpan.endFrame - gSpan.startFrame;
    for (const Moment& m : moments) {
        char name[64];
        std::snprintf(name, sizeof name, "frame_%06d.png", m.present);
        std::string file = run.framesDir + "/" + name;
        if (!std::filesystem::exists(file)) {
            ADD_FAILURE() << "no " << name << " (" << test::frameFiles(run.framesDir).size() << " kept)";
            continue;
        }
        std::string kept = keep(file, std::string(prefix) + "_" + name);
        pc::Picture picture;
        EXPECT_TRUE(test::readPng(kept, picture)) << kept;
        EXPECT_EQ(fnv(picture.rgb), m.hash) << m.what << ": look at " << kept << " (0x" << std::hex << fnv(picture.rgb)
                                            << ")";
    }
    std::filesystem::remove_all(dir);
    return frames;
}

// At one refresh per frame (two while a palette goes up at the next retrace).
TEST(WormholeScene, RunsFiftyEightAndAHalfSecondsThroughTheseFramesAt320x200) {
    test::SceneRun run;
    run.framesEvery = 35;
    int frames = expectMoments(run, "vga",
                               {
                                   {70, "funnel fading in from black", 0xa6cdf3b20f5d322},
                                   {560, "diving in, rolling", 0xccc7ae498fc8cd8f},
                                   {980, "at the funnel's throat", 0xe7a1baf9a866cb05},
                                   {1050, "white flash fading", 0x819b15fe9a63143b},
                                   {1190, "endless tube", 0xbd381ab5dfd2267e},
                                   {1610, "endless tube, pitched up", 0xf97a599b7729706c},
                                   {2240, "morph, rings turning square", 0xa032a5228e661417},
                                   {2380, "morph, square ahead", 0x2c649e8a7aac0acc},
                                   {2450, "corridor behind the white flash", 0xb9211014d5f4cd5f},
                                   {2800, "corridor, lit from ahead", 0x15920b34071595dd},
                                   {3500, "corridor, swaying", 0x6d6ca969f3b17fa9},
                                   {3850, "the corridor's end", 0xd1b79c0ec9820bcc},
                               });
    EXPECT_GE(frames, kSceneFrames);
    EXPECT_LE(frames, kSceneFrames + 8);
}

// 640x480 on a machine four times slower: each frame places several rings.
TEST(WormholeScene, FramesAt640x480OnASlowMachine) {
    test::SceneRun run;
    run.vesa = true;
    run.speed = 4;
    run.framesEvery = 25;
    int frames = expectMoments(run, "vesa",
                               {
                                   {100, "diving into the funnel", 0x9d26e1e5fd8c1a3e},
                                   {250, "funnel throat", 0x3834d2a86fd82f8a},
                                   {325, "endless tube", 0x868a4fd5f414d636},
                                   {625, "morph, square ahead", 0xa7b10c1a104692f1},
                                   {700, "corridor", 0x96e01816b2083401},
                                   {900, "corridor near its end", 0xaa4068eb2995cd23},
                               });
    EXPECT_GE(frames, kSceneFrames);
    EXPECT_LE(frames, kSceneFrames + 4 * 8);
}

struct SpaceCase {
    const char* phase;
    double at;  // seconds of virtual time after power-on
};

class WormholeSpace : public testing::TestWithParam<SpaceCase> {};

// Space is read at the next frame's poll: the scene returns within that frame, having freed its
// world, tube, camera, light and palettes (LeakSanitizer builds check that nothing is lost).
TEST_P(WormholeSpace, EndsTheSceneAtOnce) {
    test::SceneRun run;
    run.keys = {test::keyAt(GetParam().at, 32)};
    test::runScene(run, timedWormhole);
    const uint64_t key = run.keys[0].atSample;
    ASSERT_GT(key, gSpan.startSample);
    EXPECT_GE(gSpan.endSample, key);
    EXPECT_LT(gSpan.endSample - key, uint64_t(3 * pc::kSamplesPerRefresh)) << "returned a frame after the key";
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Phases, WormholeSpace,
                         testing::Values(SpaceCase{"FadeFromBlack", 0.5}, SpaceCase{"Approach", 8.0},
                                         SpaceCase{"EndlessTube", 22.0}, SpaceCase{"Morph", 34.0},
                                         SpaceCase{"Corridor", 47.0}),
                         [](const testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.phase); });

// Escape leaves the program through quitDemo: exit code 0 and the text screen.
TEST(WormholeScene, EscapeEndsTheProgram) {
    test::TempDir dir;
    std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            test::SceneRun run;
            run.keys = {test::keyAt(20.0, 27)};
            test::runScene(run, wormholeScene);
            std::exit(3);  // the scene returned instead
        },
        testing::ExitedWithCode(0), "");
    std::FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char text[8192] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(text, n).find("KESTRALUNE"), std::string::npos) << "the closing text screen";
}

}  // namespace
