// The ball: spot segments and their random draws, wrapping of spot cells and the light map,
// the sphere map, the scroll, and whole runs through the harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "park_random_model.h"
#include "scene_harness.h"
#include "scenes/ball.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

float angleOf(int r) { return float((r % 1000) * 2.0 * 3.141592654 / 1000.0); }

TEST(BallSpots, StartDrawsGoalDiscardThenFirstSegment) {
    test::RandomModel model = test::RandomModel::fromPowerOn();
    LightSpot spot;
    startSpot(spot);
    const float gx = angleOf(model.next()), gy = angleOf(model.next());
    model.next();  // drawn and discarded
    EXPECT_FLOAT_EQ(spot.origin[0], gx);
    EXPECT_FLOAT_EQ(spot.origin[1], gy);
    EXPECT_FLOAT_EQ(spot.goal[0], angleOf(model.next()));
    EXPECT_FLOAT_EQ(spot.goal[1], angleOf(model.next()));
    const double t = (model.next() % 1000) * 100.0 / 200.0 + 300.0;
    EXPECT_EQ(spot.segmentStart, 0);
    EXPECT_EQ(spot.segmentEnd, int(t));
    EXPECT_EQ(spot.velocity[0], 0.0f);
    EXPECT_EQ(spot.velocity[1], 0.0f);
    EXPECT_NEAR(spot.acceleration[0], (spot.goal[0] - spot.origin[0]) * 2.0 / (t * t), 1e-9);
    EXPECT_EQ(model.next(), demo::random());
}

// Each segment ends at its goal and hands its end velocity to the next one, which then ends at
// its own goal: the path is smooth in position and speed.
TEST(BallSpots, SegmentsJoinInPositionAndVelocity) {
    LightSpot spot;
    startSpot(spot);
    for (int segment = 0; segment < 6; segment++) {
        const float start = float(spot.segmentStart), t = float(spot.segmentEnd - spot.segmentStart);
        const float endVelocity = spot.velocity[0] + t * spot.acceleration[0];
        const float endPosition = t * t * spot.acceleration[0] * 0.5f + spot.origin[0] + spot.velocity[0] * t;
        const float goal = spot.goal[0];
        const int end = spot.segmentEnd;
        replanSpot(spot, end);
        EXPECT_NEAR(endPosition, goal, 0.02f) << segment;
        EXPECT_FLOAT_EQ(spot.origin[0], goal);
        EXPECT_NEAR(spot.velocity[0], endVelocity, 1e-5f) << segment;
        EXPECT_EQ(float(spot.segmentStart), start + t);
        EXPECT_GE(spot.segmentEnd - spot.segmentStart, 300);
        EXPECT_LE(spot.segmentEnd - spot.segmentStart, 800);
    }
}

TEST(BallSpots, CellsWrapIntoTheTexture) {
    struct Case {
        float position;
        int cell;
    };
    // cell = trunc(position x 128 / pi) - 32, brought into 0..255.
    for (Case c : {Case{0.0f, 224}, Case{1.0f, 8}, Case{-1.0f, 184}, Case{20.0f, 14}, Case{-20.0f, 178}}) {
        LightSpot spot{};
        spot.origin[0] = spot.origin[1] = c.position;
        placeSpot(spot, 0);
        EXPECT_EQ(spot.cell[0], c.cell) << c.position;
        EXPECT_EQ(spot.cell[1], c.cell) << c.position;
    }
}

TEST(BallLightMap, SpotsWrapAcrossTheEdgesAndSaturateAt31) {
    std::vector<uint8_t> kernel(kSpotSize * kSpotSize);
    buildSpotKernel(kernel.data());
    EXPECT_EQ(kernel[32 * kSpotSize + 32], 32);
    EXPECT_EQ(kernel[32 * kSpotSize + 0], 0);
    EXPECT_EQ(kernel[0], 0);
    std::vector<LightSpot> spots(kLightSpots);
    for (LightSpot& s : spots) s.cell[0] = s.cell[1] = 128;
    spots[29].cell[0] = 250;
    spots[29].cell[1] = 250;  // drawn from row 250 + 29 = 279, i.e. row 23
    std::vector<uint8_t> map(65536);
    buildLightMap(spots.data(), kernel.data(), map.data());
    for (uint8_t v : map) ASSERT_LE(v, 31);
    // Rows run on in the map, so spot 29's columns past 255 continue on the next row: its
    // centre (row 55, column 282) lands at row 56, column 26, capped at 31.
    EXPECT_EQ(map[56 * 256 + 26], 31);
    EXPECT_EQ(map[55 * 256 + 255], 5);  // kernel row 32, column 5
    EXPECT_EQ(map[55 * 256 + 249], 0);
}

// Spots anywhere, the last ones running past the map's end, against the plain rule: texel by
// texel along rows that run on into the next, wrapping at the map's last cell.
TEST(BallLightMap, MatchesTheTexelByTexelRuleWhereverTheSpotsLie) {
    std::vector<uint8_t> kernel(kSpotSize * kSpotSize);
    buildSpotKernel(kernel.data());
    std::mt19937 random(3);
    for (int round = 0; round < 20; round++) {
        std::vector<LightSpot> spots(kLightSpots);
        for (LightSpot& s : spots) {
            s.cell[0] = int(random() % 256);
            s.cell[1] = round < 10 ? int(random() % 256) : 200 + int(random() % 56);
        }
        // Kernel rows through the middle that start on the map's last row: the last start that
        // fits, the first that wraps, the last cell.
        for (int i = 0; i < 3; i++) spots[size_t(i)].cell[1] = 255 - kSpotSize / 2 - i;
        spots[0].cell[0] = 192;
        spots[1].cell[0] = 193;
        spots[2].cell[0] = 255;
        std::vector<uint8_t> map(65536, 99);
        buildLightMap(spots.data(), kernel.data(), map.data());
        std::vector<uint8_t> expected(65536, 0);
        for (int i = 0; i < kLightSpots; i++) {
            int index = (spots[size_t(i)].cell[1] + i) * 256 + spots[size_t(i)].cell[0];
            for (int y = 0; y < kSpotSize; y++, index += 256 - kSpotSize)
                for (int x = 0; x < kSpotSize; x++, index++) {
                    index %= 65536;
                    expected[size_t(index)] = uint8_t(std::min(31, expected[size_t(index)] + kernel[size_t(y * kSpotSize + x)]));
                }
        }
        ASSERT_EQ(map, expected) << round;
    }
}

TEST(BallSphere, MapsTheDiscOntoTheTexture) {
    const int size = 160;
    std::vector<uint16_t> map(size * size);
    buildSphereMap(size, map.data());
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[size - 1], 0);
    EXPECT_EQ(map[(size - 1) * size], 0);
    // The centre shows asin(1/2) x 512 / pi = 85 in both directions.
    EXPECT_EQ(map[80 * size + 80], 85 * 256 + 85);
    int onBall = 0;
    for (int p = 0; p < size; p++)
        for (int c = 0; c < size; c++) {
            const int dx = c - 80, dy = p - 80;
            if (map[p * size + c]) onBall++;
            if (dx * dx + dy * dy > 81 * 81) {
                ASSERT_EQ(map[p * size + c], 0) << p << "," << c;
            }
        }
    EXPECT_NEAR(onBall, 3.14159 * 80 * 80, 3.14159 * 80 * 80 * 0.05);
}

// The arcsine is taken at full precision. On a 914-pixel ball the middle row's column 597 sits at
// 597 / 914 of its width, where the float arcsine gives u = 115 and the double one 116. Screens
// give at most 400; the rule is the same at every size.
TEST(BallSphere, TakesTheArcsineAtFullPrecision) {
    const int size = 914;
    std::vector<uint16_t> map(size * size);
    buildSphereMap(size, map.data());
    const float across = float(597) / float(size);  // the middle row spans the whole diameter
    const int u = int(std::asin(double(across)) * 256.0 * 2.0 / 3.141592654);
    volatile float q = across;  // the library's float arcsine, not the compiler's folding
    if (u == int(std::asin(float(q)) * 256.0 * 2.0 / 3.141592654)) GTEST_SKIP() << "this float arcsine agrees here";
    EXPECT_EQ(map[457 * size + 597] % 256, u);
}

TEST(BallScroll, HoldsUntil5sAndEasesInUntil10s) {
    int sx = 3, sy = 4;
    ballScroll(499, sx, sy);
    EXPECT_EQ(sx, 3);
    EXPECT_EQ(sy, 4);
    ballScroll(600, sx, sy);  // k = 100
    EXPECT_EQ(sx, ((100 * int(127.0 + std::sin(1.0 / 3.0) * 127.0)) / 100) / 5);
    EXPECT_EQ(sy, ((100 * int(127.0 + std::sin(1.0 / 5.0) * 127.0)) / 100) / 5);
    ballScroll(1000, sx, sy);  // k = 500, no easing
    EXPECT_EQ(sx, int(127.0 + std::sin(5.0 / 3.0) * 127.0));
    EXPECT_EQ(sy, int(127.0 + std::sin(1.0) * 127.0));
}

int brightPixels(const std::string& file) {
    pc::Picture picture;
    EXPECT_TRUE(test::readPng(file, picture));
    int count = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 60) count++;
    return count;
}

// 23 s of clock time: black at the start, the ball lit in the middle, black again from 22 s.
// A frame costs one refresh, two while a fade uploads the palette (each upload waits for a
// retrace): 2 s of fade-in and 2 s of fade-out run at half rate.
constexpr int kBallPresents = 23 * 70 - 4 * 35;
TEST(BallScene, Runs23SecondsFromBlackToBlack) {
    test::TempDir dir;
    test::SceneRun run;
    run.framesDir = dir.file("frames");
    std::filesystem::create_directories(run.framesDir);
    run.framesEvery = 35;
    test::runScene(run, ballScene);
    std::vector<std::string> files = test::frameFiles(run.framesDir);
    EXPECT_NEAR(double(files.size()), kBallPresents / 35, 1.0);
    EXPECT_EQ(brightPixels(files[0]), 0);
    EXPECT_GT(brightPixels(files[files.size() / 2]), 4000);
    EXPECT_EQ(brightPixels(files.back()), 0);
}

// Space ends the ball at its next poll; a second key that came before that poll is left for
// whatever polls next.
TEST(BallScene, SpaceEndsItAtOnce) {
    struct Case {
        std::vector<pc::KeyPress> keys;
        int left;
    };
    const Case cases[] = {
        {{test::keyAt(2.0, 32)}, 0},
        {{test::keyAt(2.0, 32), test::keyAt(2.0, 32)}, 1},
        {{test::keyAt(2.0, 'a'), test::keyAt(2.0, 32), test::keyAt(2.0, 'b'), test::keyAt(2.0, 32)}, 2},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::SceneRun run;
        run.framesDir = dir.file("frames");
        std::filesystem::create_directories(run.framesDir);
        run.framesEvery = 35;
        run.keys = c.keys;
        test::runScene(run, ballScene);
        EXPECT_LE(test::frameFiles(run.framesDir).size(), 6u) << c.keys.size();
        EXPECT_EQ(test::keysLeftBehind(), c.left) << c.keys.size();
    }
}

}  // namespace
