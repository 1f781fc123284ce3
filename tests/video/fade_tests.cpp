// The fade levels the scenes compute on the frame counter, down to the paths shorter than their
// fades.
#include <gtest/gtest.h>

#include "video/fade.h"

namespace {

// A path of `seconds` whose fade to black starts `fadeSeconds` before its end and falls by
// `perSecond` levels a second, polled as the scenes do: once elapsed has passed the fade's start.
// Every level stays in 0..256, never rises, and a path shorter than its fade starts darker.
TEST(PathFadeOut, StaysInRangeWhenThePathIsShorterThanItsFade) {
    struct Case {
        double seconds, fadeSeconds, perSecond;
        int first;  // level at the first frame past the fade's start
    };
    const Case cases[] = {
        {10.0, 2.0, 256.0, 252},  // the second flight: 256 - 1 x 256 / 70
        {41.0, 3.0, 128.0, 254},  // the park: 256 - 1 x 128 / 70
        {1.5, 2.0, 256.0, 128},   // half a second short: 256 - 35 x 256 / 70
        {0.5, 2.0, 256.0, 0},     // shorter than the fade by more than its second of falling
        {2.0, 3.0, 128.0, 128},   // the park's flight one second short
    };
    const uint32_t rate = 70;
    for (const Case& c : cases) {
        const double from = rate * (c.seconds - c.fadeSeconds);
        int previous = 256, frames = 0;
        for (uint32_t elapsed = 0; double(elapsed) < c.seconds * rate; elapsed++) {
            if (!(double(elapsed) > from)) continue;
            int level = pathFadeOutLevel(elapsed, from, c.perSecond, rate);
            if (frames++ == 0) {
                EXPECT_EQ(level, c.first) << c.seconds;
            }
            EXPECT_GE(level, 0) << c.seconds << " at " << elapsed;
            EXPECT_LE(level, previous) << c.seconds << " at " << elapsed;
            previous = level;
        }
        EXPECT_GT(frames, 0) << c.seconds;
    }
    // Black from the fade's start on after 256 / perSecond seconds.
    EXPECT_EQ(pathFadeOutLevel(140, 70.0, 256.0, rate), 0);
    EXPECT_EQ(pathFadeOutLevel(139, 70.0, 256.0, rate), 3);
}

TEST(FadeLevels, OneSecondInAndOut) {
    EXPECT_EQ(fadeInLevel(0, 70), 0);
    EXPECT_EQ(fadeInLevel(35, 70), 128);
    EXPECT_EQ(fadeInLevel(70, 70), 256);
    EXPECT_EQ(fadeInLevel(700, 70), 256);
    EXPECT_EQ(fadeOutLevel(100, 100, 70), 256);
    EXPECT_EQ(fadeOutLevel(135, 100, 70), 128);
    EXPECT_EQ(fadeOutLevel(170, 100, 70), 0);
    EXPECT_EQ(fadeOutLevel(900, 100, 70), 0);
}

// The park's and the hall's fade-in climbs 128 a second: full colour after two.
TEST(FadeLevels, TwoSecondsInAtHalfTheRate) {
    EXPECT_EQ(fadeInLevel(35, 70, 128), 64);
    EXPECT_EQ(fadeInLevel(139, 70, 128), 254);
    EXPECT_EQ(fadeInLevel(140, 70, 128), 256);
    EXPECT_EQ(fadeInLevel(7000, 70, 128), 256);
}

}  // namespace
