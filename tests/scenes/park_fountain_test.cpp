// The fountain's particles: the order of the random draws at seeding, emission and landing,
// the integer steps of one update, and where particles are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "gfx2d/palette.h"
#include "park_random_model.h"
#include "records/screen.h"
#include "scenes/fountain.h"

namespace {

struct FountainFixture : testing::Test {
    Palette palette{256};
    Fountain fountain;
    std::vector<FountainParticle>& particles = fountain.particles;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(20 * 10, 0);  // a 20 x 10 screen
    Screen screen{};

    FountainFixture() {
        for (int i = 0; i < 256; i++) *palette.entry(i) = RGB{uint8_t(i), uint8_t(i), uint8_t(i)};
        screen.width = 20;
        screen.height = 10;
        screen.buffer = pixels.data();
    }
};

TEST_F(FountainFixture, SeedingDrawsOneEmitTimePerParticleInOrder) {
    test::RandomModel model = test::RandomModel::fromPowerOn();
    seedFountain(fountain, palette);
    ASSERT_EQ(particles.size(), size_t(kFountainParticles));
    for (int i = 0; i < 64; i++) EXPECT_EQ(fountain.ramp[i], palette.nearest(RGB{0, 0, uint8_t(4 * i)}));
    for (int i = 0; i < kFountainParticles; i++) {
        ASSERT_EQ(particles[i].colour, -1) << i;
        ASSERT_EQ(particles[i].emitTime, ((model.next() % 1000) * 100) / 1000) << i;
    }
    EXPECT_EQ(fountain.prevClock, 0);
    EXPECT_EQ(model.next(), demo::random()) << "no other draws";
}

// Waiting particles whose time has passed take four draws each (vx, vy, vz, colour), in
// particle order; a particle emitted in an update does not move until the next one.
TEST_F(FountainFixture, EmissionDrawsFourNumbersPerDueParticle) {
    seedFountain(fountain, palette);
    std::vector<int> due;
    for (int i = 0; i < kFountainParticles; i++)
        if (uint32_t(particles[i].emitTime) < 40u) due.push_back(i);
    ASSERT_GT(due.size(), 100u);
    test::RandomModel model = test::RandomModel::fromPowerOn();
    moveParticles(fountain, 40);
    size_t next = 0;
    for (int i = 0; i < kFountainParticles; i++) {
        const FountainParticle& p = particles[i];
        if (next < due.size() && due[next] == i) {
            next++;
            ASSERT_EQ(p.vx, ((model.next() % 1000) * 5000) / 1000 - 2500) << i;
            ASSERT_EQ(p.vy, ((model.next() % 1000) * 5000) / 1000 - 2500) << i;
            ASSERT_EQ(p.vz, -(((model.next() % 1000) * 20000) / 1000)) << i;
            ASSERT_EQ(p.colour, fountain.ramp[32 + (model.next() & 31)]) << i;
            ASSERT_EQ(p.px | p.py | p.pz, 0) << i;
        } else {
            ASSERT_EQ(p.colour, -1) << i;
        }
    }
    EXPECT_EQ(fountain.prevClock, 40);
    EXPECT_EQ(model.next(), demo::random());
}

// One flying particle: positions move by dt x velocity / 100 truncated toward zero, then
// gravity; below the start it waits again with one draw for its emit time.
TEST_F(FountainFixture, FlightStepsTruncateTowardZeroAndLandingDrawsOnce) {
    seedFountain(fountain, palette);
    for (int i = 0; i < kFountainParticles; i++) particles[i].emitTime = 1 << 30;  // none due
    particles[0] = {-2499, 1999, -19999, -10, 20, -3000, 5, 0};
    fountain.prevClock = 100;
    moveParticles(fountain, 107);  // dt = 7
    EXPECT_EQ(particles[0].px, -10 - 174);   // -17493 / 100
    EXPECT_EQ(particles[0].py, 20 + 139);    // 13993 / 100
    EXPECT_EQ(particles[0].pz, -3000 - 1399);
    EXPECT_EQ(particles[0].vz, -19999 + 560);
    EXPECT_EQ(particles[0].colour, 5);

    // A long gap (the fountain out of view) is one step: a falling particle lands in it.
    particles[0].vz = 3000;
    test::RandomModel model = test::RandomModel::fromPowerOn();
    moveParticles(fountain, 400);  // pz = -4399 + 293 x 3000 / 100 > 0
    EXPECT_EQ(particles[0].colour, -1);
    EXPECT_EQ(particles[0].emitTime, ((model.next() % 1000) * 500) / 1000);
    EXPECT_EQ(model.next(), demo::random());
}

// Rows are y + (py >> 8) + (pz >> 8) with arithmetic shifts; off-screen particles are skipped.
TEST_F(FountainFixture, ParticlesAreDrawnAtTheirPixelWhenOnScreen) {
    seedFountain(fountain, palette);
    particles[0] = {0, 0, 0, 256, -1, -256, 9, 0};       // column 5 + 1, row 5 - 1 - 1
    particles[1] = {0, 0, 0, -256 * 6, 0, 0, 9, 0};      // column -1: skipped
    particles[2] = {0, 0, 0, 256 * 14, 0, 0, 9, 0};      // column 19: drawn
    particles[3] = {0, 0, 0, 0, 0, 256 * 5, 9, 0};       // row 10: skipped
    particles[4] = {0, 0, 0, 0, -256 * 20, 0, 9, 0};     // row -15: skipped
    particles[5] = {0, 0, 0, 0, 0, 0, -1, 0};            // waiting: never drawn
    drawParticles(fountain, screen, 5, 5);
    std::vector<uint8_t> expected(20 * 10, 0);
    expected[3 * 20 + 6] = 9;
    expected[5 * 20 + 19] = 9;
    EXPECT_EQ(pixels, expected);
}

// After stopFountain the jet holds no particles: updates draw no numbers and no pixels.
TEST_F(FountainFixture, StoppedJetFreesItsParticlesAndDoesNothing) {
    seedFountain(fountain, palette);
    moveParticles(fountain, 40);
    stopFountain(fountain);
    EXPECT_EQ(particles.capacity(), 0u);
    test::RandomModel model = test::RandomModel::fromPowerOn();
    moveParticles(fountain, 400);
    drawParticles(fountain, screen, 5, 5);
    EXPECT_EQ(pixels, std::vector<uint8_t>(20 * 10, 0));
    EXPECT_EQ(model.next(), demo::random());
}

}  // namespace
