// DOS services: time of day from the clock, the keyboard buffer and the key script.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace {

// Drives the DOS interrupt with hand-filled registers and checks its answers against the virtual
// clock, the key buffer and the key script. Clock and keys are machine state that outlives a call,
// so each test resets the machine first, with a start time where it matters. Virtual time moves on
// as the tests poll or call the service, so a busy wait ends by itself and elapsed time can be
// compared with expected values.
void powerUp(uint32_t timeOfDay = pc::kDefaultTimeOfDay) {
    pc::MachineConfig config;
    config.startTimeOfDay = timeOfDay;
    pc::resetMachine(config);
}

// Hundredths of a second since midnight, the unit of startTimeOfDay: 12:00:03.37 gives (43200 + 3)
// * 100 + 37 = 4320337.
constexpr uint32_t at(int h, int m, int s, int c) { return uint32_t(((h * 60 + m) * 60 + s) * 100 + c); }

pc::DosRegisters call(uint8_t ah) {
    pc::DosRegisters regs;
    regs.ah = ah;
    pc::int21(regs);
    return regs;
}

uint32_t dosTime() {
    pc::DosRegisters r = call(0x2C);
    return at(r.ch, r.cl, r.dh, r.dl);
}

// The program's own clock: hundredths since start, a day added once midnight has passed.
uint32_t demoClock(uint32_t startTime) {
    uint32_t t = dosTime();
    // Only one midnight can be told this way: after a start at 23:59:59.50 a reading of 50 becomes
    // a day plus 50.
    return t < startTime ? t + pc::kHundredthsPerDay : t;
}

TEST(DosTime, FollowsVirtualTimeAcrossMidnight) {
    powerUp(at(23, 59, 59, 50));
    EXPECT_EQ(dosTime(), at(23, 59, 59, 50));
    pc::DosRegisters before = call(0x2C);
    EXPECT_EQ(before.ch, 23);
    while (pc::now() < uint64_t(pc::kSampleRate)) pc::poll();  // one second
    pc::DosRegisters after = call(0x2C);
    EXPECT_EQ(after.ch, 0);
    EXPECT_EQ(after.cl, 0);
    EXPECT_EQ(after.dh, 0);
    EXPECT_EQ(after.dl, 50);
    EXPECT_EQ(demoClock(at(23, 59, 59, 50)), pc::kHundredthsPerDay + at(0, 0, 0, 50));
}

TEST(DosTime, ThreeSecondBusyWaitEndsAfterThreeVirtualSeconds) {
    // The start-up wait: n times "until the seconds change", then "until hundredths >= h".
    powerUp(at(12, 0, 0, 37));
    pc::DosRegisters r = call(0x2C);
    // The cap leaves 90 to 99 as values that end the last loop; here 37 stays as it is.
    int h = std::min<int>(r.dl, 90);
    for (int i = 0; i < 3; ++i) {
        // The rounds end as the time reaches 12:00:01, :02 and :03; the last loop then adds the 37
        // hundredths.
        int seconds = call(0x2C).dh;
        while (call(0x2C).dh == seconds) {
        }
    }
    while (call(0x2C).dl < h) {
    }
    EXPECT_EQ(dosTime(), at(12, 0, 3, 37));
    EXPECT_NEAR(double(pc::now()) / pc::kSampleRate, 3.0, 0.02);
}

TEST(Keyboard, StatusReadAndExtendedKeys) {
    powerUp();
    EXPECT_EQ(call(0x0B).al, 0x00);
    pc::pushKey(27);
    // One push, but two reads: first 0, then the scan code. Three pushes therefore give four
    // reads.
    pc::pushKey(pc::kExtendedKey | 0x48);
    pc::pushKey(' ');
    EXPECT_EQ(call(0x0B).al, 0xFF);
    EXPECT_EQ(call(0x08).al, 27);
    EXPECT_EQ(call(0x08).al, 0);
    EXPECT_EQ(call(0x0B).al, 0xFF) << "the scan code is still waiting";
    EXPECT_EQ(call(0x08).al, 0x48);
    EXPECT_EQ(call(0x08).al, 32);
    EXPECT_EQ(call(0x0B).al, 0x00);
}

TEST(Keyboard, BufferHoldsFifteenKeys) {
    powerUp();
    // Keys past the fifteenth are dropped and overwrite nothing, so the reads give 'a' to 'o'.
    for (int i = 0; i < 20; ++i) pc::pushKey('a' + i);
    int read = 0;
    while (call(0x0B).al) {
        EXPECT_EQ(call(0x08).al, 'a' + read);
        ++read;
    }
    EXPECT_EQ(read, 15);
}

TEST(Keyboard, ScriptedKeysArriveAtTheirTime) {
    powerUp();
    // Scheduled later key first: the time decides the order of arrival, not the order of the
    // calls.
    pc::scheduleKey(2 * pc::kSampleRate, 27);
    pc::scheduleKey(pc::kSampleRate, ' ');
    while (!call(0x0B).al) {
    }
    EXPECT_EQ(pc::now(), uint64_t(pc::kSampleRate));
    EXPECT_EQ(call(0x08).al, ' ');
    EXPECT_EQ(call(0x08).al, 27) << "a read waits for the next scripted key";
    EXPECT_EQ(pc::now(), uint64_t(2 * pc::kSampleRate));
    EXPECT_EQ(call(0x08).al, 27) << "with the script used up a wait ends as Escape";
}

}  // namespace
