// VGA ports: the DAC's write cycle and the retrace bit.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/ports.h"

namespace {

// Exercises VGA hardware through port reads and writes: the DAC's index and data ports, the
// retrace bit, and a port that nothing answers. Each test starts from a reset default machine.
// Reading the status port also moves virtual time on, so the waiting loops make their own progress
// and the retrace can be placed by sample count.
void powerUp() { pc::resetMachine(pc::MachineConfig{}); }

TEST(Dac, IndexAdvancesEveryThirdWriteAndWraps) {
    powerUp();
    pc::outp(pc::kDacWriteIndexPort, 254);
    for (int i = 0; i < 12; ++i) pc::outp(pc::kDacDataPort, uint8_t(i));  // entries 254, 255, 0, 1
    EXPECT_EQ(pc::dacEntry(254), (std::array<uint8_t, 3>{0, 1, 2}));
    EXPECT_EQ(pc::dacEntry(255), (std::array<uint8_t, 3>{3, 4, 5}));
    EXPECT_EQ(pc::dacEntry(0), (std::array<uint8_t, 3>{6, 7, 8}));
    EXPECT_EQ(pc::dacEntry(1), (std::array<uint8_t, 3>{9, 10, 11}));
    // The index reads back as the entry the next write would fill: 254 + 4, modulo 256, is 2.
    EXPECT_EQ(pc::inp(pc::kDacWriteIndexPort), 2);
}

TEST(Dac, KeepsSixBitsAndRestartsTheCycleOnANewIndex) {
    powerUp();
    pc::outp(pc::kDacWriteIndexPort, 10);
    pc::outp(pc::kDacDataPort, 0xFF);
    pc::outp(pc::kDacDataPort, 0x40);
    pc::outp(pc::kDacWriteIndexPort, 20);  // abandons the half-written entry 10
    pc::outp(pc::kDacDataPort, 1);
    pc::outp(pc::kDacDataPort, 2);
    pc::outp(pc::kDacDataPort, 3);
    EXPECT_EQ(pc::dacEntry(10)[0], 63);
    // The upper bits are cut off, not clamped: 40h is 64, whose low six bits are 0, where clamping
    // would give 63.
    EXPECT_EQ(pc::dacEntry(10)[1], 0);
    EXPECT_EQ(pc::dacEntry(20), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(pc::dacEntry(21), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(Retrace, BitThreeIsSetForTheStartOfEveryRefresh) {
    powerUp();
    // Sample the port over ten refreshes and record where the bit rises and falls.
    std::vector<uint64_t> rises, falls;
    // Time 0 already lies in a retrace, so the first refresh shows no rise and ten refreshes give
    // nine.
    bool last = (pc::inp(pc::kInputStatusPort) & pc::kRetraceBit) != 0;
    while (pc::now() < 10 * pc::kSamplesPerRefresh) {
        uint64_t before = pc::now();
        bool set = (pc::inp(pc::kInputStatusPort) & pc::kRetraceBit) != 0;
        // A rise is stamped after the read and a fall before it, which is why the rises sit at 1
        // modulo the refresh length.
        if (set && !last) rises.push_back(pc::now());
        if (!set && last) falls.push_back(before);
        last = set;
    }
    ASSERT_GE(rises.size(), 9u);
    for (size_t i = 0; i < rises.size(); ++i) {
        EXPECT_EQ(rises[i] % pc::kSamplesPerRefresh, 1u) << "one poll into the retrace";
        if (i > 0) {
            EXPECT_EQ(rises[i] - rises[i - 1], uint64_t(pc::kSamplesPerRefresh));
        }
    }
    ASSERT_FALSE(falls.empty());
    EXPECT_GT(falls[0] % pc::kSamplesPerRefresh, 30u) << "the retrace lasts a while";
}

TEST(Retrace, WaitingForItEndsAtARetraceStart) {
    powerUp();
    for (int i = 0; i < 20; ++i) pc::poll();  // inside the first retrace
    // The running retrace has to end first; otherwise the second loop would stop at once, in the
    // middle of it.
    while (pc::inp(pc::kInputStatusPort) & pc::kRetraceBit) {
    }
    while (!(pc::inp(pc::kInputStatusPort) & pc::kRetraceBit)) {
    }
    EXPECT_EQ(pc::now() / pc::kSamplesPerRefresh, 1u);
    EXPECT_LT(pc::now() % pc::kSamplesPerRefresh, 5u);
}

TEST(Ports, UnknownPortReadsOpenBus) {
    powerUp();
    EXPECT_EQ(pc::inp(0x123), 0xFF);
}

}  // namespace
