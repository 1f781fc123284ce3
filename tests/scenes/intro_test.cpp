// The intro: caption and title brightness over time, the star tiling, the glow blobs, and whole
// runs on the headless machine (phase lengths, Space in the phases that poll and in the one
// that does not).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/matrix.h"
#include "engine/path.h"
#include "engine/world.h"
#include "gfx2d/font.h"
#include "platform/machine.h"
#include "records/screen.h"
#include "render/render.h"
#include "scene_harness.h"
#include "scenes/glow_field.h"
#include "scenes/intro.h"
#include "scenes/screen_camera.h"
#include "scenes/tile_image.h"
#include "screen_sizes.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t rate = 70;

TEST(IntroCaption, ShowsOnlyStrictlyInsideItsWindowRisingHoldingAndFalling) {
    struct Case {
        uint32_t elapsed;
        int strength;
    };
    // "Presents": rise from 2 s, fall from 9 s, gone at 10 s.
    const Case cases[] = {{0, -1},          {2 * rate, -1},     {2 * rate + 1, 0},  {2 * rate + 3, 1},
                          {3 * rate - 1, 30}, {3 * rate, 31},   {9 * rate - 1, 31}, {9 * rate, 31},
                          {9 * rate + 35, 16}, {10 * rate - 1, 1}, {10 * rate, -1}, {11 * rate, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(captionStrength(c.elapsed, 2 * rate, 9 * rate, 10 * rate, rate), c.strength) << c.elapsed;
}

TEST(IntroTitle, TextIsDarkForThreeSixteenthsOfASecondAndFullAfterThirtyFour) {
    EXPECT_EQ(titleStrength(0, rate), 0);
    EXPECT_EQ(titleStrength(13, rate), 0);   // 3/16 s = 13.1 frames; the negative part truncates to 0
    EXPECT_EQ(titleStrength(17, rate), 0);
    EXPECT_EQ(titleStrength(18, rate), 1);
    EXPECT_EQ(titleStrength(148, rate), 30);  // 34/16 s = 148.75 frames
    EXPECT_EQ(titleStrength(149, rate), 31);
    EXPECT_EQ(titleStrength(8 * rate, rate), 31);
}

TEST(IntroTiles, EveryRowRepeatsItsSourceRowFromColumnZero) {
    uint8_t image[2 * 3] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> buffer(7 * 5, 0xEE);
    Screen screen{};
    screen.width = 7;
    screen.height = 5;
    screen.buffer = buffer.data();
    tileBackground(screen, TileImage{image, 3, 2});
    const std::vector<uint8_t> expected = {1, 2, 3, 1, 2, 3, 1, 4, 5, 6, 4, 5, 6, 4, 1, 2, 3, 1, 2, 3, 1,
                                           4, 5, 6, 4, 5, 6, 4, 1, 2, 3, 1, 2, 3, 1};
    EXPECT_EQ(buffer, expected);
    // Without a picture the buffer stays as it was instead of dividing by a zero height.
    std::vector<uint8_t> before = buffer;
    tileBackground(screen, TileImage{nullptr, 0, 0});
    EXPECT_EQ(buffer, before);
}

TEST(IntroGlow, BlobsStartHiddenInsideTheTargetAndTheKernelIsACone) {
    std::vector<uint8_t> target(200 * 100);
    GlowField glow(target.data(), 200, 100, 100);
    for (int i = 0; i < glow.count; i++) {
        const GlowBlob& b = glow.blobs[i];
        EXPECT_TRUE(b.x >= 0 && b.x < 136 && b.y >= 0 && b.y < 36) << i;
        EXPECT_TRUE(b.intensity >= 256 && b.intensity < 768 && b.step == -1) << i;
    }
    EXPECT_EQ(glow.kernel[32 * kBlobSize + 32], 255);
    EXPECT_EQ(glow.kernel[32 * kBlobSize + 36], 255 - 32);  // distance 4, eight per pixel
    EXPECT_EQ(glow.kernel[32 * kBlobSize + 0], 0);          // distance 32: past the cone's edge
    EXPECT_EQ(glow.kernel[0], 0);
    // The first update shows none of them: every intensity is still above 255.
    glow.update(1, 0);
    for (uint8_t v : target) ASSERT_EQ(v, 0);
}

TEST(IntroGlow, BlobsTurnAtZeroMoveOnPassing255AndAddUpSaturating) {
    std::vector<uint8_t> target(200 * 100);
    GlowField glow(target.data(), 200, 100, 3);
    glow.blobs[0] = {10, 10, 0, -1};    // brightest: turns to rising
    glow.blobs[1] = {10, 10, 255, 1};   // passes 255 while rising: placed anew, falling from 255
    glow.blobs[2] = {100, 20, 300, -1}; // stays hidden
    glow.update(1, 100);
    EXPECT_EQ(glow.blobs[0].intensity, 0);
    EXPECT_EQ(glow.blobs[0].step, 1);
    EXPECT_EQ(glow.blobs[1].intensity, 255);
    EXPECT_EQ(glow.blobs[1].step, -1);
    EXPECT_TRUE(glow.blobs[1].x >= 0 && glow.blobs[1].x < 136 && glow.blobs[1].y >= 0 && glow.blobs[1].y < 36);
    EXPECT_EQ(target[(10 + 32) * 200 + 10 + 32], 255);       // 100 + 255, saturated
    EXPECT_EQ(target[(10 + 32) * 200 + 10 + 32 + 20], 195);  // 100 + 255 - 20 x 8
    EXPECT_EQ(target[0], 100);                               // the floor
    EXPECT_EQ(target[99 * 200 + 199], 100);
    glow.update(0, 1000);                                   // floors above 255 fill with 255
    EXPECT_EQ(target[0], 255);
}

// The blobs are added by the plain rule (a texel below the intensity adds nothing, sums
// saturate) at every intensity a blob can have, on overlapping blobs over several floors.
TEST(IntroGlow, AddsBlobsByThePerTexelRuleAtEveryIntensity) {
    const int width = 150, height = 90;
    std::vector<uint8_t> target(size_t(width) * height);
    GlowField glow(target.data(), width, height, 8);
    std::mt19937 random(7);
    for (uint32_t floor : {0u, 60u, 200u}) {
        for (int i = 0; i < glow.count; i++)
            glow.blobs[i] = {int(random() % 86), int(random() % 26), 120 + int(random() % 180), random() % 2 ? 1 : -1};
        glow.blobs[0].intensity = 0;
        glow.blobs[1].intensity = 254;
        glow.blobs[2].intensity = 255;
        glow.update(0, floor);
        std::vector<uint8_t> expected(target.size(), uint8_t(floor));
        for (int i = 0; i < glow.count; i++) {
            const GlowBlob& b = glow.blobs[i];
            for (int y = 0; y < kBlobSize; y++)
                for (int x = 0; x < kBlobSize; x++) {
                    int v = glow.kernel[y * kBlobSize + x] - b.intensity;
                    if (v < 0) continue;
                    uint8_t& t = expected[size_t(b.y + y) * width + b.x + x];
                    t = uint8_t(std::min(t + v, 255));
                }
        }
        EXPECT_EQ(target, expected) << floor;
    }
}

TEST(IntroGlow, TargetsSmallerThanABlobAreNeverWrittenPastTheirEnd) {
    std::vector<uint8_t> target(40 * 30);
    GlowField glow(target.data(), 40, 30, 10);
    for (int i = 0; i < glow.count; i++) glow.blobs[i].intensity = 0;
    glow.update(3, 7);
    for (uint8_t v : target) ASSERT_EQ(v, 7);
}

// Frames kept once per second of the scene's presents; the scene returns in every case here.
std::vector<std::string> runIntro(const test::TempDir& dir, std::vector<pc::KeyPress> keys, bool vesa = false) {
    std::string frames = dir.file("frames");
    std::filesystem::create_directories(frames);
    test::SceneRun run;
    run.framesDir = frames;
    run.framesEvery = 70;
    run.vesa = vesa;
    run.keys = std::move(keys);
    test::runScene(run, introScene);
    return test::frameFiles(frames);
}

bool allBlack(const std::string& file) {
    pc::Picture picture;
    EXPECT_TRUE(test::readPng(file, picture)) << file;
    for (uint8_t v : picture.rgb)
        if (v) return false;
    return true;
}

// The whole scene presents once per refresh for 21 + 37 + 20 + 8 seconds, plus its clears and
// the star tile behind the black palette; the fade-in and fade-out of the title present nothing.
TEST(IntroRun, PhasesLastTheirTimeAndTheSceneReturns) {
    test::TempDir dir;
    std::vector<std::string> files = runIntro(dir, {});
    ASSERT_GE(files.size(), 2u);
    EXPECT_NEAR(double(files.size()), (21 + 37 + 20 + 8) * 1.0, 2.0);
    EXPECT_FALSE(allBlack(files[files.size() - 2])) << "the title shows";
}

// Space during the star fade-in is read at the shuttle flight's first poll, before it draws:
// only the logo's second-by-second frames remain (the flight would add 37 more).
TEST(IntroRun, SpaceDuringTheFadeInEndsTheSceneBeforeTheFlight) {
    test::TempDir dir;
    std::vector<std::string> files = runIntro(dir, {test::keyAt(23.0, 32)});
    EXPECT_NEAR(double(files.size()), 21.0, 1.5);
}

// Space while the logo glows ends the scene at once, in VGA and VESA modes alike.
TEST(IntroRun, SpaceDuringTheLogoEndsTheScene) {
    for (bool vesa : {false, true}) {
        test::TempDir dir;
        std::vector<std::string> files = runIntro(dir, {test::keyAt(5.0, 32)}, vesa);
        EXPECT_NEAR(double(files.size()), 5.0, 1.5) << vesa;
    }
}

// The shuttle flight as the scene draws it, at every frame of every caption window and at each
// screen size, over an empty background: the caption's centred box holds no pixel of the
// shuttle, which is in the picture all the while. Each frame is drawn over two fills, so that
// a model pixel of either colour shows.
TEST(IntroFlight, NoCaptionIsDrawnOverTheShuttle) {
    test::TempDir dir;
    test::copyContent(dir.path());
    test::CurrentDir inFolder(dir.path());
    for (const ScreenSize size : kScreenSizes) {
        std::vector<uint8_t> buffer(size_t(size.width) * size_t(size.height));
        Screen screen{};
        screen.width = size.width;
        screen.height = size.height;
        screen.aspect = size.aspect;
        screen.buffer = buffer.data();
        loadFont(screen);
        World world;
        Camera* camera = newScreenCamera(world, nullptr, screen);
        SceneNode* station = new SceneNode(&world, nullptr, nullptr);
        buildIntroModels(world, new SceneNode(&world, nullptr, nullptr), station);
        station->setEnabled(0);
        Path path;
        ASSERT_EQ(path.load("shuttle.pth"), 1);
        for (const CaptionWindow& window : introCaptions) {
            int width = 0, height = 0;
            std::unique_ptr<uint8_t[]> bitmap = renderText(window.text, width, height);
            ASSERT_GT(width, 0);
            const int left = (size.width - width) / 2, top = (size.height - height) / 2;
            int covered = 0;
            uint32_t first = 0, framesInView = 0, frames = 0;
            for (uint32_t frame = window.rise * rate + 1; frame < window.end * rate; frame++, frames++) {
                Matrix pose;
                path.evaluate(float(frame) / float(rate), pose);
                camera->setLocal(pose);
                size_t drawn = 0;
                for (uint8_t fill : {uint8_t(0), uint8_t(255)}) {
                    std::fill(buffer.begin(), buffer.end(), fill);
                    render(*camera);
                    if (fill == 0) drawn = buffer.size() - size_t(std::count(buffer.begin(), buffer.end(), 0));
                    for (int y = top; y < top + height; y++)
                        for (int x = left; x < left + width; x++)
                            if (buffer[size_t(y) * size_t(size.width) + size_t(x)] != fill && covered++ == 0) first = frame;
                }
                // The shuttle stays in the picture, at least a two-hundredth of it.
                if (drawn * 200 >= buffer.size()) framesInView++;
            }
            EXPECT_EQ(covered, 0) << window.text << " at " << size.width << "x" << size.height << ", first at "
                                  << float(first) / float(rate) << " s";
            EXPECT_EQ(framesInView, frames) << window.text << " at " << size.width << "x" << size.height;
        }
    }
}

}  // namespace
