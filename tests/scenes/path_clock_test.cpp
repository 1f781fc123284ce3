// How the scenes time their paths on the frame counter: seconds of a path, and when a flight
// along it is over.
#include <gtest/gtest.h>

#include <memory>

#include "scenes/path_clock.h"

namespace {

// A path whose last key lies at `end` seconds; no keys for a negative end.
Path endingAt(float end) {
    Path path;
    if (end < 0) return path;
    path.count = 2;
    path.keys = std::make_unique<PathKey[]>(2);
    path.keys[0] = {0, 0, 0, 0, 0, 0, 0};
    path.keys[1] = {end, 0, 0, 0, 0, 0, 0};
    return path;
}

struct EndCase {
    float end;         // seconds
    uint32_t elapsed;  // refreshes at 70 a second
    bool before;
};

// The end in refreshes is the float product of time and rate: 1/70 s rounded to a float is a
// hair more than one refresh in double precision, but exactly one as a float product, so the
// flight has one frame, not two.
TEST(PathClock, FlightLastsWhileElapsedIsBelowTheEndInRefreshes) {
    const EndCase cases[] = {
        {2.0f, 139, true},  {2.0f, 140, false},  {39.5f, 2764, true}, {39.5f, 2765, false},
        {float(1.0 / 70), 0, true}, {float(1.0 / 70), 1, false},
        {-1, 0, false},  // no keys: no flight at all
    };
    for (const EndCase& c : cases)
        EXPECT_EQ(beforePathEnd(c.elapsed, endingAt(c.end), 70), c.before) << c.end << " s at " << c.elapsed;
}

TEST(PathClock, SecondsAreTheFloatQuotientOfElapsedAndRate) {
    EXPECT_EQ(pathSeconds(0, 70), 0.0f);
    EXPECT_EQ(pathSeconds(35, 70), 0.5f);
    EXPECT_EQ(pathSeconds(1, 70), 1.0f / 70.0f);
    EXPECT_EQ(pathSeconds(2765, 70), 39.5f);
}

}  // namespace
