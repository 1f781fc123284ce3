#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/path.h"
#include "scratch_dir.h"

namespace {

struct Paths : ::testing::Test {
    ScratchDir dir;
    Path path;
    int load(const std::string& text) { return path.load(dir.write("p.pth", text).c_str()); }
    Matrix at(float t) {
        Matrix m;
        identity(m);
        path.evaluate(t, m);
        return m;
    }
};

TEST_F(Paths, KeysAccumulateTheirTimes) {
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n2.5 20 0 0 0 0 0\n"), 1);
    ASSERT_EQ(path.count, 3);
    EXPECT_EQ(path.keys[1].time, 1.0f);
    EXPECT_EQ(path.keys[2].time, 3.5f);
    EXPECT_EQ(path.startTime(), 0.0f);
    EXPECT_EQ(path.endTime(), 3.5f);
    EXPECT_EQ(at(0.5f).rows[3].x, 5.0f);  // the first half-segment is linear
}

TEST_F(Paths, TwoKeysAreLinearAndClampedAtBothEnds) {
    ASSERT_EQ(load("2 0 100 -4 0 0 0 4 10 200 4 0 0 1"), 1);  // one line: numbers only need separating
    struct Case { float t, x, y, z; };
    const Case cases[] = {{0, 0, 100, -4}, {2, 0, 100, -4}, {3, 2.5f, 125, -2}, {5.5f, 8.75f, 187.5f, 3}, {6, 10, 200, 4}, {99, 10, 200, 4}};
    for (const Case& c : cases) {
        Matrix m = at(c.t);
        EXPECT_FLOAT_EQ(m.rows[3].x, c.x) << c.t;
        EXPECT_FLOAT_EQ(m.rows[3].y, c.y) << c.t;
        EXPECT_FLOAT_EQ(m.rows[3].z, c.z) << c.t;
    }
    Matrix end = at(10), expected;
    fromAngles(expected, 0, 0, 1);
    EXPECT_FLOAT_EQ(end(0, 1), expected(0, 1));
}

TEST_F(Paths, InnerKeysAreApproachedNotPassed) {
    // Keys at 0, 1, 2 with x = 0, 10, 0. At t = 1 the window runs from 0.5 to 1.5 and w = 0.5:
    // P = 0 + 10 * 0.75 = 7.5, Q = 10 - 10 * 0.25 = 7.5, x = 7.5 instead of the key's 10.
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n1 0 0 0 0 0 0\n"), 1);
    EXPECT_FLOAT_EQ(at(1.0f).rows[3].x, 7.5f);
    // The ends of the window meet the linear halves.
    EXPECT_FLOAT_EQ(at(0.5f).rows[3].x, 5.0f);
    EXPECT_FLOAT_EQ(at(1.5f).rows[3].x, 5.0f);
    EXPECT_FLOAT_EQ(at(0.75f).rows[3].x, 6.875f);
}

TEST_F(Paths, AnglesAreUnwrappedAgainstTheirPredecessor) {
    ASSERT_EQ(load("0 0 0 0 3 0 0\n1 0 0 0 -3 0.5 6\n1 0 0 0 3 7 -6\n"), 1);
    EXPECT_FLOAT_EQ(path.keys[1].a, -3.0f + 6.2831855f);
    // An angle already close still meets the one-turn candidate: the float step and the double
    // turn differ by 1.7e-7, so it moves by that much.
    EXPECT_EQ(path.keys[1].b, static_cast<float>(static_cast<double>(0.5f - 6.2831855f) + 6.283185308));
    EXPECT_NEAR(path.keys[1].b, 0.5f, 1e-6f);
    EXPECT_NEAR(path.keys[1].c, 6.0f - 6.2831855f, 1e-6f);
    EXPECT_NEAR(path.keys[2].a, 3.0f, 1e-6f);
    EXPECT_NEAR(path.keys[2].b, 7.0f - 6.2831855f, 1e-6f);
    EXPECT_NEAR(path.keys[2].c, -6.0f + 6.2831855f, 1e-6f);
    for (int i = 1; i < path.count; ++i) {
        EXPECT_LE(std::fabs(path.keys[i].a - path.keys[i - 1].a), 3.1416f);
        EXPECT_LE(std::fabs(path.keys[i].c - path.keys[i - 1].c), 3.1416f);
    }
}

TEST_F(Paths, HugeAnglesAreUnwrappedWithoutEndlessStepping) {
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 0 0 0 1e30 inf -1e9\n"), 1);
    EXPECT_TRUE(std::isinf(path.keys[1].b));
    EXPECT_LE(std::fabs(path.keys[1].a), 3.2f);
    EXPECT_LE(std::fabs(path.keys[1].c), 3.2f);
}

TEST_F(Paths, EqualKeyTimesHoldTheEarlierKey) {
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n0 20 0 0 0 0 0\n"), 1);
    for (float t : {0.9f, 1.0f, 2.0f}) {
        Matrix m = at(t);
        EXPECT_TRUE(std::isfinite(m.rows[3].x)) << t;
    }
    EXPECT_EQ(at(5).rows[3].x, 10.0f);
    // A negative step folds the times back; nothing divides by zero either.
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n-1 20 0 0 0 0 0\n1 30 0 0 0 0 0\n"), 1);
    for (float t = -1; t < 3; t += 0.25f) EXPECT_TRUE(std::isfinite(at(t).rows[3].x)) << t;
}

TEST_F(Paths, NotANumberStaysWithinTheKeys) {
    // Every comparison with NaN fails; the evaluation must still only read existing keys.
    for (const char* text : {"0 0 0 0 0 0 0\nnan 1 1 1 0 0 0\n", "nan 0 0 0 0 0 0\n1 1 1 1 0 0 0\n1 2 2 2 0 0 0\n"}) {
        ASSERT_EQ(load(text), 1);
        for (float t : {std::nanf(""), 0.0f, 0.5f, 1.0f, 3.0f}) at(t);
    }
    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n1 0 0 0 0 0 0\n"), 1);
    at(std::nanf(""));
}

// A time step no path can mean ends the path at the key before, with one warning; every other
// step, zero included, is kept. Without this, one such key makes its scene last for ever.
TEST_F(Paths, TimeStepsThatCannotBeMeantEndThePath) {
    const std::string first = "0 0 0 0 0 0 0\n1 1 0 0 0 0 0\n";
    const std::string last = "1 9 0 0 0 0 0\n";
    struct Case {
        std::string text;
        int count;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {first + "inf 2 0 0 0 0 0\n" + last, 2, "ends before key 3 (time step inf)"},
        {first + "-inf 2 0 0 0 0 0\n" + last, 2, "ends before key 3 (time step -inf)"},
        {first + "nan 2 0 0 0 0 0\n" + last, 2, "ends before key 3 (time step nan)"},
        {first + "-1 2 0 0 0 0 0\n" + last, 2, "ends before key 3 (time step -1)"},
        {first + "1e30 2 0 0 0 0 0\n" + last, 2, "ends before key 3 (time step 1e+30)"},
        {"inf 0 0 0 0 0 0\n" + last, 0, "ends before key 1 (time step inf)"},
        {"-0.5 0 0 0 0 0 0\n" + last, 0, "ends before key 1 (time step -0.5)"},
        // The last time a 32-bit count of refreshes reaches is 4294967295 / 70 s.
        {first + "61356670 2 0 0 0 0 0\n", 3, ""},
        {first + "61356670 2 0 0 0 0 0\n10 3 0 0 0 0 0\n", 3, "ends before key 4 (time step 10)"},
        {first + "0 2 0 0 0 0 0\n-0 3 0 0 0 0 0\n" + last, 5, ""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(load(c.text), 1);
        std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(path.count, c.count) << c.text;
        if (*c.warning) {
            EXPECT_EQ(warning, "Warning: Path \"" + dir.file("p.pth") + "\" " + c.warning + "\n") << c.text;
        } else {
            EXPECT_EQ(warning, "") << c.text;
        }
        for (int i = 1; i < path.count; ++i) EXPECT_GE(path.keys[i].time, path.keys[i - 1].time) << c.text;
    }
}

TEST_F(Paths, FewKeysAndBadFiles) {
    Matrix untouched;
    identity(untouched);
    untouched.rows[3] = {1, 2, 3};
    ASSERT_EQ(load("5 1 2 3 0 0 0\n"), 1);
    Matrix m = untouched;
    path.evaluate(7, m);
    EXPECT_EQ(m.rows[3].x, 1.0f);
    EXPECT_EQ(path.startTime(), 5.0f);

    ASSERT_EQ(load("0 0 0 0 0 0 0\n1 10 0 0 0 0 0\n1 2 3 x 5 6 7\n"), 1);  // a bad number ends the file
    EXPECT_EQ(path.count, 2);
    EXPECT_EQ(path.load(dir.file("absent.pth").c_str()), 0);
    EXPECT_EQ(path.count, 2);  // keys kept
    ASSERT_EQ(load(""), 1);
    EXPECT_EQ(path.count, 0);
    EXPECT_EQ(path.keys, nullptr);
    // Scenes time their flights on these: an empty path is over at once.
    EXPECT_EQ(path.startTime(), 0.0f);
    EXPECT_EQ(path.endTime(), 0.0f);
}

}  // namespace
