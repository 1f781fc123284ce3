// Host settings from the environment: accepted forms and one-line refusals.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "host/keys.h"
#include "host/power_on.h"
#include "host/settings.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video_card.h"
#include "support/temp_dir.h"

namespace {

using Vars = std::map<std::string, std::string>;

// Stands in for the process environment: a name in the map gives its value, a missing one gives
// nullptr as getenv would, and an empty string stays distinct from unset. Lookup goes by reference
// into vars, so the returned pointers hold only while the caller's map lives.
bool read(const Vars& vars, pc::HostSettings& settings, std::string& error) {
    pc::Environment environment = [&vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    return pc::readSettings(environment, settings, error);
}

// An empty environment. An unset time is an empty optional rather than 0, because 0 would itself
// be a time of day, midnight.
TEST(Settings, DefaultsWithoutADisplayAreHeadless) {
    pc::HostSettings settings;
    std::string error;
    ASSERT_TRUE(read({}, settings, error)) << error;
    EXPECT_EQ(settings.host, pc::HostKind::headless);
    EXPECT_FALSE(settings.hostChosen);
    EXPECT_EQ(settings.card, nullptr);
    EXPECT_EQ(settings.speed, 1);
    EXPECT_EQ(settings.framesEvery, 1);
    EXPECT_TRUE(settings.keys.empty());
    EXPECT_FALSE(settings.timeOfDay.has_value());
}

// Precedence of the rules: VANTORIN_HOST beats what the display variables suggest, a capture turns
// the automatic choice headless even with a display, and an empty DISPLAY counts as none.
TEST(Settings, HostChoice) {
    struct Case {
        Vars vars;
        pc::HostKind host;
    };
    const Case cases[] = {
        {{{"DISPLAY", ":0"}}, pc::HostKind::window},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, pc::HostKind::window},
        {{{"DISPLAY", ""}}, pc::HostKind::headless},
        {{{"DISPLAY", ":0"}, {"VANTORIN_HOST", "headless"}}, pc::HostKind::headless},
        {{{"VANTORIN_HOST", "window"}}, pc::HostKind::window},
        {{{"DISPLAY", ":0"}, {"VANTORIN_CAPTURE", "out.mp4"}}, pc::HostKind::headless},
    };
    for (const Case& c : cases) {
        pc::HostSettings settings;
        std::string error;
        ASSERT_TRUE(read(c.vars, settings, error)) << error;
        // The label is the map's first key in sorted order, so every case that sets DISPLAY
        // reports that name.
        EXPECT_EQ(settings.host, c.host) << c.vars.begin()->first;
    }
}

TEST(Settings, AcceptedValues) {
    pc::HostSettings settings;
    std::string error;
    // The key times are out of order on purpose: the checks below expect the list as written, with
    // up@0 still third, not sorted by time.
    ASSERT_TRUE(read({{"VANTORIN_KEYS", "space@12.5,esc@40,up@0,f10@1,q@2,7@3"},
                      {"VANTORIN_FRAMES", "frames"},
                      {"VANTORIN_FRAMES_EVERY", "5"},
                      {"VANTORIN_CARD", "gran4k"},
                      {"VANTORIN_SPEED", "2"},
                      {"VANTORIN_TIME", "23:59:58.25"},
                      {"VANTORIN_WAV", "a.wav"}},
                     settings, error))
        << error;
    ASSERT_EQ(settings.keys.size(), 6u);
    EXPECT_EQ(settings.keys[0].key, 32);
    // Times are given in seconds, fractions allowed, and stored as a position on the sample clock.
    EXPECT_EQ(settings.keys[0].atSample, uint64_t(12.5 * pc::kSampleRate));
    EXPECT_EQ(settings.keys[1].key, 27);
    EXPECT_EQ(settings.keys[1].atSample, uint64_t(40 * pc::kSampleRate));
    // Keys without a character carry a flag beside their scan code. Without it, up (0x48) would
    // read as 'H' and F10 (0x44) as 'D'.
    EXPECT_EQ(settings.keys[2].key, pc::kExtendedKey | 0x48);
    EXPECT_EQ(settings.keys[3].key, pc::kExtendedKey | 0x44);
    EXPECT_EQ(settings.keys[4].key, 'q');
    EXPECT_EQ(settings.keys[5].key, '7');
    EXPECT_EQ(settings.framesDir, "frames");
    EXPECT_EQ(settings.framesEvery, 5);
    // Compares addresses: the setting must point at the same entry that findCard returns.
    EXPECT_EQ(settings.card, pc::findCard("gran4k"));
    EXPECT_EQ(settings.speed, 2);
    // Hundredths of a second since midnight: 23:59:58 is 86398 seconds, so with .25 the value is
    // 8639825.
    EXPECT_EQ(settings.timeOfDay.value(), uint32_t(((23 * 60 + 59) * 60 + 58) * 100 + 25));
    EXPECT_EQ(settings.wavPath, "a.wav");
}

TEST(Settings, BadValuesAreRefusedNamingTheVariable) {
    // Mostly near misses of accepted forms: names are case-sensitive and spelled one way (esc, not
    // escape), a trailing comma leaves an empty entry, function keys stop at f10, speed is a whole
    // number from 1, and a time needs its seconds.
    const std::pair<const char*, const char*> cases[] = {
        {"VANTORIN_HOST", "Window"},
        {"VANTORIN_KEYS", "space"},
        {"VANTORIN_KEYS", "space@"},
        {"VANTORIN_KEYS", "space@-1"},
        {"VANTORIN_KEYS", "space@1x"},
        {"VANTORIN_KEYS", "escape@1"},
        {"VANTORIN_KEYS", "space@1,"},
        {"VANTORIN_KEYS", "f11@1"},
        {"VANTORIN_FRAMES_EVERY", "0"},
        {"VANTORIN_FRAMES_EVERY", "two"},
        {"VANTORIN_CARD", "vga"},
        {"VANTORIN_SPEED", "0"},
        {"VANTORIN_SPEED", "1.5"},
        {"VANTORIN_TIME", "24:00:00"},
        {"VANTORIN_TIME", "12:60:00"},
        {"VANTORIN_TIME", "12:00"},
    };
    // Fresh settings and a fresh error for each case, so that nothing left by an earlier one can
    // satisfy the checks.
    for (auto [name, value] : cases) {
        pc::HostSettings settings;
        std::string error;
        EXPECT_FALSE(read({{name, value}}, settings, error)) << name << "=" << value;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    pc::HostSettings settings;
    std::string error;
    // Each of these two values is fine alone; together they contradict each other, since a capture
    // needs the headless host.
    EXPECT_FALSE(read({{"VANTORIN_HOST", "window"}, {"VANTORIN_CAPTURE", "a.mp4"}}, settings, error));
    EXPECT_FALSE(read({{"VANTORIN_CARD", "nope"}}, settings, error));
    EXPECT_NE(error.find("default, novesa"), std::string::npos) << "lists the cards: " << error;
}

// Printable keys map to their lower-case ASCII code. The function keys run on without a gap, f1 at
// 0x13B to f10 at 0x13B + 9 = 0x144. Anything else, including a capital letter or a padded number
// such as f01, gives -1.
TEST(Keys, NamesAndCodes) {
    const std::pair<const char*, int> cases[] = {
        {"esc", 27},     {"space", 32}, {"enter", 13},  {"tab", 9},  {"backspace", 8}, {"a", 'a'},
        {"z", 'z'},      {"0", '0'},    {"9", '9'},     {"up", 0x148}, {"down", 0x150}, {"left", 0x14B},
        {"right", 0x14D}, {"f1", 0x13B}, {"f10", 0x144}, {"A", -1},   {"f0", -1},       {"f11", -1},
        {"f01", -1},     {"", -1},      {"ab", -1},
    };
    for (auto [name, key] : cases) EXPECT_EQ(pc::keyByName(name), key) << name;
}

// The program's own start: a bad setting ends it with one line on stderr and exit code 1, before
// anything else happens: an abort, a hang or a later failure would all miss this form.
TEST(PowerOnDeathTest, BadSettingExitsWithCodeOne) {
    // Each child is started as a new process that runs this test from its top down to its own
    // EXPECT_EXIT, instead of carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The FIFO and the link live in a second folder because the first one has to stay empty.
    test::TempDir dir, odd;
    const std::string lonely = odd.file("lonely.fifo"), dangling = odd.file("dangling.wav");
    ASSERT_EQ(mkfifo(lonely.c_str(), 0600), 0);
    std::filesystem::create_symlink("missing/sound.wav", dangling);
    // Each "/." names the same folder again, so only the length is wrong: 2100 of them add 4200
    // characters, past Linux's 4096 for a path, while no single name is too long.
    std::string deep = dir.path();
    for (int i = 0; i < 2100; ++i) deep += "/.";
    deep += "/frames";
    // The values fail at different stages: some when parsed, some when the path is opened.
    // /dev/full opens normally and fails only when written to, with "no space left".
    const std::pair<const char*, std::string> cases[] = {
        {"VANTORIN_CARD", "bogus"},
        {"VANTORIN_HOST", "tv"},
        {"VANTORIN_SPEED", "-3"},
        {"VANTORIN_FRAMES", dir.file(std::string(300, 'f'))},  // longer than a name may be
        {"VANTORIN_FRAMES", deep},                              // longer than a path may be
        {"VANTORIN_FRAMES", "/dev/null/frames"},                // inside a file
        {"VANTORIN_WAV", dir.path()},
        {"VANTORIN_WAV", dir.file("missing/sound.wav")},
        {"VANTORIN_WAV", "/dev/null/sound.wav"},
        {"VANTORIN_WAV", lonely},                // a FIFO nobody reads: no wait for a reader
        {"VANTORIN_WAV", dangling},              // a link to nothing
        {"VANTORIN_WAV", "/proc/vantorin.wav"},  // a folder that looks writable to root
        {"VANTORIN_CAPTURE", "/proc/vantorin.mp4"},
        {"VANTORIN_CAPTURE", dir.path()},
        {"VANTORIN_CAPTURE", "/dev/full"},
        {"VANTORIN_CAPTURE", dir.file("missing/run.mp4")},
        {"VANTORIN_CAPTURE", dir.file(std::string(300, 'c') + ".mp4")},
    };
    for (const auto& [name, value] : cases) {
        // The block runs in the child, so its environment changes never reach the next case.
        // Reaching exit(0) means the setting was accepted and fails the test. The pattern is
        // anchored at both ends and allows one newline, so any further output on stderr fails too.
        EXPECT_EXIT(
            {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                setenv(name, value.c_str(), 1);
                pc::powerOn();
                std::exit(0);
            },
            testing::ExitedWithCode(1), std::string("^vantorin: bad ") + name + "=\"[^\n]*\n$")
            << value.substr(0, 80);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a refused setting leaves nothing behind";
}

// Without a display SDL still starts, on a driver that shows nothing: an explicit window is
// refused in one line, an automatic choice runs headless and says so.
TEST(PowerOnDeathTest, WindowWithoutDisplayIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* display;
        const char* driver;
    };
    const Case cases[] = {{nullptr, "x11"}, {":97", "x11"}, {nullptr, "offscreen"}, {":97", "offscreen"},
                          {nullptr, "dummy"}};
    for (const Case& c : cases) {
        // Sets or clears every display variable in the child, so the shell that started the tests
        // has no say. The branch is needed because setenv takes no null value.
        auto environment = [&c] {
            unsetenv("WAYLAND_DISPLAY");
            if (c.display) setenv("DISPLAY", c.display, 1);
            else unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", c.driver, 1);
        };
        EXPECT_EXIT(
            {
                environment();
                setenv("VANTORIN_HOST", "window", 1);
                pc::powerOn();
                std::exit(0);
            },
            testing::ExitedWithCode(1), "^vantorin: VANTORIN_HOST=window but no display can be used [^\n]*\n$")
            << c.driver;
        if (!c.display) continue;  // without DISPLAY the automatic choice never tries a window
        // The exit code tells the outcomes apart: 1 is a refusal, 3 a start on virtual time as the
        // headless host runs, 4 a start on real time.
        EXPECT_EXIT(
            {
                environment();
                unsetenv("VANTORIN_HOST");
                pc::powerOn();
                std::exit(pc::virtualTime() ? 3 : 4);
            },
            testing::ExitedWithCode(3), "^vantorin: no display can be used [^\n]*; running headless\n$")
            << c.driver;
    }
}

}  // namespace
