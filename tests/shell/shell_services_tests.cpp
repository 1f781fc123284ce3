// The shell's services in process: command line, the DOS-clock wait, the frame counter, the
// random generator, the clock and the keyboard convention.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "music/music.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "shell/services/clock.h"
#include "shell/services/command_line.h"
#include "shell/services/keyboard.h"
#include "shell/services/random.h"
#include "shell/services/timing.h"
#include "support/temp_dir.h"
#include "video/display.h"

namespace {

// Resets the whole virtual machine, so keys or modes left by an earlier case are gone too; the
// time is in hundredths of a second since midnight, as at() gives it.
void powerUpAt(uint32_t timeOfDay) {
    pc::MachineConfig config;
    config.startTimeOfDay = timeOfDay;
    pc::resetMachine(config);
}

// DOS function 2Ch returns hours in CH, minutes in CL, seconds in DH and hundredths in DL; they
// are packed in the unit of at(), so the two compare directly.
uint32_t timeOfDay() {
    pc::DosRegisters regs;
    regs.ah = 0x2C;
    pc::int21(regs);
    return ((regs.ch * 60u + regs.cl) * 60u + regs.dh) * 100u + regs.dl;
}

// 12:00:03.37 gives 4320337, and the last hundredth of a day gives 8639999.
constexpr uint32_t at(int h, int m, int s, int hs) { return ((h * 60u + m) * 60u + s) * 100u + hs; }

// Each switch sets its own field, so order and repeats make no difference.
TEST(CommandLine, AcceptedArguments) {
    struct Case {
        std::vector<const char*> args;
        int videoRequest, soundConfig;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"-vesa"}, 2, 0},
        {{"-soundconfig"}, 0, 1},
        {{"-soundconfig", "-vesa"}, 2, 1},
        {{"-vesa", "-soundconfig", "-vesa"}, 2, 1},
        {{"-soundconfig", "-soundconfig"}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("vantorin")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        Options options;
        options.videoRequest = 7;  // cleared first
        options.soundConfig = 7;
        parseCommandLine(int(argv.size()), argv.data(), options);
        EXPECT_EQ(options.videoRequest, c.videoRequest) << c.args.size();
        EXPECT_EQ(options.soundConfig, c.soundConfig) << c.args.size();
    }
}

// Matching is exact in case and length, and an empty argument is refused as well. The valid -vesa
// in front shows that parsing goes on after an accepted argument.
TEST(CommandLine, UnknownArgumentEndsTheProgram) {
    const char* bad[] = {"-VESA", "-Vesa", "-soundConfig", "vesa", "-vesa2", "", "--vesa"};
    for (const char* arg : bad) {
        std::vector<char*> argv{const_cast<char*>("vantorin"), const_cast<char*>("-vesa"), const_cast<char*>(arg)};
        // This is a regular expression; the arguments hold no character special to it, so they go
        // in unescaped.
        std::string expected = std::string("^Error: Unknown command line parameter \"") + arg + "\"\n$";
        // The death test matches stderr only, so the child first points stdout there.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                Options options;
                parseCommandLine(3, argv.data(), options);
            },
            ::testing::ExitedWithCode(1), expected)
            << arg;
    }
}

// From 12:00:00.95 three changes of second lead to 12:00:03.00, and the wait then ends at
// hundredth 90 instead of 95. The upper bounds allow two hundredths of overshoot. With 0 seconds
// the hundredths are already reached, so it returns at once.
TEST(WaitSeconds, CountsSecondChangesThenCatchesUpTheHundredths) {
    struct Case {
        uint32_t start;
        int seconds;
        uint32_t earliest, latest;
    };
    const Case cases[] = {
        {at(12, 0, 0, 37), 3, at(12, 0, 3, 37), at(12, 0, 3, 39)},
        {at(12, 0, 0, 95), 3, at(12, 0, 3, 90), at(12, 0, 3, 92)},  // hundredths above 90 count as 90
        {at(12, 0, 0, 0), 1, at(12, 0, 1, 0), at(12, 0, 1, 2)},
        {at(12, 0, 0, 50), 0, at(12, 0, 0, 50), at(12, 0, 0, 52)},
    };
    for (const Case& c : cases) {
        powerUpAt(c.start);
        waitSeconds(c.seconds);
        uint32_t now = timeOfDay();
        EXPECT_GE(now, c.earliest) << c.start;
        EXPECT_LE(now, c.latest) << c.start;
    }
}

TEST(Random, SharedGeneratorSequence) {
    // state = state x 1103515245 + 12345 from 1; (state >> 16) & 7FFFh.
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    // From 1 the first state is 1103527590, whose upper half is 16838. The state is shared and not
    // reset here, so the sequence holds only if nothing in this process has drawn a number before.
    for (int value : expected) EXPECT_EQ(demo::random(), value);
}

TEST(Clock, HundredthsOfTheDayAndPastMidnight) {
    // The clock remembers its first reading, so each case runs in a process of its own.
    EXPECT_EXIT(
        {
            powerUpAt(at(13, 2, 3, 4));
            int first = demo::clock();
            std::exit(first == int(at(13, 2, 3, 4)) ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // Two seconds after 23:59:59.00 the time of day alone would have dropped to about 100, so the
    // clock must carry on beyond 8640000, the hundredths in a day. Both readings go to stderr to
    // show up when the exit code is 2.
    EXPECT_EXIT(
        {
            powerUpAt(at(23, 59, 59, 0));
            int before = demo::clock();
            waitSeconds(2);  // past midnight
            int after = demo::clock();
            std::fprintf(stderr, "%d %d", before, after);
            std::exit(after - before >= 200 && after - before < 210 && after > 8640000 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FrameCounter, CountsRefreshesAndDiffersUnsigned) {
    pc::resetMachine(pc::MachineConfig{});
    initSound(Options{});
    // A leftover count, so that the 0 checked below has to come from startFrameCounter.
    screen.frameCount = 123;
    startFrameCounter();
    EXPECT_EQ(screen.frameRate, 70);
    int start = screen.frameCount;
    EXPECT_EQ(start, 0);
    for (int i = 0; i < 10; i++) pc::framePresented();  // one refresh each in virtual time
    EXPECT_EQ(elapsedFrames(screen, start), 10u);
    stopFrameCounter();
    for (int i = 0; i < 10; i++) pc::framePresented();
    EXPECT_EQ(elapsedFrames(screen, start), 10u) << "stopped";
    closeSound();

    // Five steps lead from INT_MAX - 5 to INT_MAX, a sixth to INT_MIN and four more to INT_MIN +
    // 4, ten in all. As signed numbers the subtraction would overflow.
    screen.frameCount = INT_MIN + 4;  // the counter wrapped since the start
    EXPECT_EQ(elapsedFrames(screen, INT_MAX - 5), 10u);
    // The screen is shared by the tests of this process, so the wrapped count must not stay
    // behind.
    screen.frameCount = 0;
}

// The keys still waiting, read and counted.
int waitingKeys() {
    // Counting empties the queue, so it can be done only once per filling.
    int n = 0;
    for (; keyWaiting(); n++) readKey();
    return n;
}

// sceneKeys stops at the first Space and leaves what follows it for the next poll;
// drainSceneKeys reads everything and reports a Space anywhere in the queue.
TEST(SceneKeys, SpaceEndsAtOnceOrAfterTheDrain) {
    struct Case {
        std::vector<int> keys;
        bool end;
        int left;  // keys sceneKeys leaves waiting (drainSceneKeys leaves none)
    };
    // With 'x', 32, 'y' the poll reads x and the Space and leaves y, hence 1; with 32, 'a', 32 it
    // stops at the first key and leaves 2.
    const Case cases[] = {
        {{}, false, 0},
        {{'a', 13, 'q'}, false, 0},
        {{32}, true, 0},
        {{'x', 32, 'y'}, true, 1},
        {{32, 32}, true, 1},
        {{32, 'a', 32}, true, 2},
        {{pc::kExtendedKey | 0x48}, false, 0},  // an arrow key: 0, then its scan code
        {{pc::kExtendedKey | 0x48, 32}, true, 0},
    };
    for (const Case& c : cases) {
        pc::resetMachine(pc::MachineConfig{});
        for (int key : c.keys) pc::pushKey(key);
        EXPECT_EQ(sceneKeys(), c.end) << c.keys.size();
        EXPECT_EQ(waitingKeys(), c.left) << c.keys.size();

        // The first poll used up the keys, so the drain gets the same ones on a fresh machine.
        pc::resetMachine(pc::MachineConfig{});
        for (int key : c.keys) pc::pushKey(key);
        EXPECT_EQ(drainSceneKeys(), c.end) << c.keys.size();
        EXPECT_FALSE(keyWaiting()) << "drained";
    }
}

// An extended key arrives as 0 and then its scan code, here 3Bh. The z behind it shows that the
// second half is neither lost nor mixed with the next key.
TEST(SceneKeys, ReadKeyGivesExtendedKeysInTwoCalls) {
    pc::resetMachine(pc::MachineConfig{});
    pc::pushKey(pc::kExtendedKey | 0x3B);
    pc::pushKey('z');
    ASSERT_TRUE(keyWaiting());
    EXPECT_EQ(readKey(), 0);
    EXPECT_EQ(readKey(), 0x3B);
    EXPECT_EQ(readKey(), 'z');
    EXPECT_FALSE(keyWaiting());
}

// Reports the machine's state once the program has ended through quitDemo.
void reportAtExit() {
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    // Text memory at B8000h alternates characters and attributes, so five bytes show two full
    // cells and the character of the third.
    std::fprintf(stderr, "text=%d row=%d screen=%.5s", pc::inTextMode() ? 1 : 0, row,
                 reinterpret_cast<const char*>(pc::physical(0xB8000)));
}

// Escape quits from either poll; behind a Space only the drain reaches it, sceneKeys leaves it
// for the next poll.
TEST(SceneKeys, EscapeLeadsToTextModeAndExitCodeZero) {
    test::TempDir dir;
    // 4000 bytes make one 80x25 text screen at two bytes a cell.
    std::vector<uint8_t> info(4000, 0x07);
    // The literal is split before the E because \x07E would be read as one longer hex escape.
    std::memcpy(info.data(), "B\x07Y\x07" "E\x07!\x07", 8);
    struct Case {
        std::vector<int> keys;
        bool (*poll)();
    };
    const Case cases[] = {
        {{27}, sceneKeys},
        {{'a', 27, 32}, sceneKeys},
        {{32, 27}, drainSceneKeys},
        {{27}, drainSceneKeys},
    };
    for (const Case& c : cases) {
        // Quitting ends the process, so the setup runs in the child as well. The atexit handler is
        // registered before the poll, since the poll is not expected to return; exit code 3 means
        // the directory could not be entered, 4 that the poll came back.
        EXPECT_EXIT(
            {
                if (chdir(dir.path().c_str()) != 0) std::exit(3);
                std::FILE* f = std::fopen("info.bin", "wb");
                std::fwrite(info.data(), 1, info.size(), f);
                std::fclose(f);
                pc::resetMachine(pc::MachineConfig{});
                initSound(Options{});
                initDisplay(Options{});
                startFrameCounter();
                std::atexit(reportAtExit);
                for (int key : c.keys) pc::pushKey(key);
                c.poll();
                std::exit(4);  // not reached
            },
            ::testing::ExitedWithCode(0), "text=1 row=22 screen=B\x07Y\x07" "E$")
            << c.keys.size();
    }
    // The keys of the drain case above, given to sceneKeys. It returns at the Space, so no child
    // process is needed.
    pc::resetMachine(pc::MachineConfig{});
    pc::pushKey(32);
    pc::pushKey(27);
    EXPECT_TRUE(sceneKeys());
    EXPECT_EQ(waitingKeys(), 1) << "the Escape waits for the next poll";
}

}  // namespace
