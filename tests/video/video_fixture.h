#pragma once
// A machine on a chosen card with the display started on it, for the display tests.
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/video_card.h"
#include "video/display.h"

namespace videotest {

inline void powerUp(const pc::VideoCard* card, uint32_t dataSegmentBase = 0, bool segmentBaseFails = false) {
    pc::MachineConfig config;
    config.card = card;
    config.dataSegmentBase = dataSegmentBase;
    config.segmentBaseFails = segmentBaseFails;
    pc::resetMachine(config);
}

// The global screen as the program starts: zeroed.
inline void resetScreen() {
    delete[] screen.buffer;
    screen.buffer = nullptr;
    screen.width = screen.height = 0;
    screen.aspect = 0;
    screen.vesa = 0;
    screen.modeInfo = {};
    screen.window = 0;
    screen.windowBase = 0;
}

inline Options request(int videoRequest) {
    Options options;
    options.videoRequest = videoRequest;
    return options;
}

// Starts the display on `card`; the death tests' messages on standard output are sent to
// standard error so that the matcher sees them.
class Display : public ::testing::Test {
protected:
    Display() { resetScreen(); }
    ~Display() override { resetScreen(); }
    static void stdoutToStderr() { dup2(2, 1); }
};

}  // namespace videotest
