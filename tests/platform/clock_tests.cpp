// Virtual time: what moves it, and the callbacks that run when it crosses a refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_counter.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace {

// Drives the virtual clock by polling, presenting frames or reading the frame counter, and checks
// which callbacks run and when. The callbacks record into these globals, which outlive a test, so
// each test begins with powerUp() to reset the machine and clear them. Tests that start the
// refresh timer stop it before they end.
std::vector<std::string> gEvents;
pc::FrameCounter gFrames;

void onRefresh() {
    gEvents.push_back("refresh@" + std::to_string(pc::now()));
    gFrames.tick();
    (void)int(gFrames);  // a handler that polls must not move time
}
void onAudio(uint64_t index) { gEvents.push_back("audio" + std::to_string(index)); }

void powerUp(int presentCost = 1) {
    pc::MachineConfig config;
    config.presentCost = presentCost;
    pc::resetMachine(config);
    gEvents.clear();
    gFrames = 0;
}

TEST(VirtualClock, PollsCostAQuantumAndRefreshesRunInOrder) {
    powerUp();
    pc::startRefreshTimer(onRefresh);
    pc::setAudioClock(onAudio);
    EXPECT_TRUE(pc::virtualTime());
    EXPECT_EQ(pc::now(), 0u);
    // Each poll moves time by one sample, so two refreshes of 630 samples end at 1260.
    for (int i = 0; i < 2 * pc::kSamplesPerRefresh; ++i) pc::poll();
    EXPECT_EQ(pc::now(), uint64_t(2 * pc::kSamplesPerRefresh));
    // Where both fall due together, the audio callback comes before the refresh.
    std::vector<std::string> expected = {"audio1", "refresh@630", "audio2", "refresh@1260"};
    EXPECT_EQ(gEvents, expected);
    EXPECT_EQ(pc::audioStartRefresh(), 1u);
    pc::setAudioClock(nullptr);
    pc::stopRefreshTimer();
    for (int i = 0; i < pc::kSamplesPerRefresh; ++i) pc::poll();
    EXPECT_EQ(gEvents.size(), 4u) << "a stopped timer calls nothing";
}

TEST(VirtualClock, PresentCostsTheConfiguredRefreshes) {
    for (int cost : {1, 3}) {
        powerUp(cost);
        pc::startRefreshTimer(onRefresh);
        int start = gFrames;
        for (int frame = 0; frame < 10; ++frame) pc::framePresented();
        // With a cost of 3, ten frames must give 30 refreshes.
        EXPECT_EQ(int(gFrames) - start, 10 * cost);
        pc::stopRefreshTimer();
    }
}

TEST(VirtualClock, BusyLoopOnTheFrameCounterEnds) {
    powerUp();
    pc::startRefreshTimer(onRefresh);
    int start = gFrames;
    // The body can be empty because reading the counter is itself a poll that moves time. Without
    // that the loop would not end.
    while (int(gFrames) - start < 70) {
    }
    // The division drops the few samples past the 70th refresh.
    EXPECT_EQ(pc::now() / pc::kSamplesPerRefresh, 70u);
    pc::stopRefreshTimer();
}

}  // namespace
