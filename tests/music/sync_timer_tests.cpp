// The screen-synchronised timer: three callbacks per refresh, in order, while it runs.
#include <gtest/gtest.h>

#include <string>

#include "music/music.h"
#include "music/sound_fixture.h"

namespace {

// Checks the screen-synchronised timer by letting each callback append one letter to a shared
// string and comparing that string after a known number of refreshes. SetUp empties the string and
// powers up a headless machine before each test, so calls from one test cannot leak into the next.
// The tests cover start and stop, the wrapper that passes a single callback, the refusal codes,
// and closing the sound system while the timer runs.
std::string gCalls;
void before() { gCalls += 'b'; }
void at() { gCalls += 'a'; }
void during() { gCalls += 'd'; }

class SyncTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        soundtest::powerUpHeadless("");
    }
};

TEST_F(SyncTimerTest, CallsItsCallbacksOncePerRefreshUntilStopped) {
    initSound(Options{});
    EXPECT_EQ(sound::syncValue(), 70000);
    EXPECT_EQ(sound::startSyncTimer(sound::syncValue(), before, at, during), sound::kOk);
    soundtest::runRefreshes(3);
    EXPECT_EQ(gCalls, "badbadbad");
    EXPECT_EQ(sound::stopSyncTimer(), sound::kOk);
    // A callback that outlived the stop would add letters during these refreshes.
    soundtest::runRefreshes(3);
    EXPECT_EQ(gCalls, "badbadbad");
    closeSound();
}

TEST_F(SyncTimerTest, TheDemoPassesOneCallback) {
    initSound(Options{});
    startScreenTimer(screenSyncValue(), before);
    soundtest::runRefreshes(70);
    stopScreenTimer();
    soundtest::runRefreshes(5);
    EXPECT_EQ(gCalls, std::string(70, 'b'));
    closeSound();
}

TEST_F(SyncTimerTest, RefusedCallsReturnTheirCode) {
    EXPECT_EQ(sound::startSyncTimer(70000, before, nullptr, nullptr), sound::kNotInitialized);
    EXPECT_EQ(sound::stopSyncTimer(), sound::kNotInitialized);
    initSound(Options{});
    EXPECT_EQ(sound::startSyncTimer(0, before, nullptr, nullptr), sound::kBadSyncValue);
    soundtest::runRefreshes(2);
    // A refused start leaves no timer behind, so the string stays empty.
    EXPECT_EQ(gCalls, "");
    closeSound();
}

TEST_F(SyncTimerTest, CloseStopsTheTimer) {
    initSound(Options{});
    sound::startSyncTimer(sound::syncValue(), before, nullptr, nullptr);
    soundtest::runRefreshes(2);
    closeSound();
    soundtest::runRefreshes(2);
    EXPECT_EQ(gCalls, "bb");
}

}  // namespace
