// The real program, headless, from its command line to its exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <filesystem>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "support/golden.h"
#include "support/png_file.h"
#include "s3m_writer.h"
#include "shell/program_run.h"
#include "support/temp_dir.h"

namespace {

using test::kBanner;
using test::kGraphics;
using test::linkData;
using test::Outcome;
using test::readAll;
using test::run;

// Escape early: the first scene quits at its first keyboard poll.
const std::string kEscape = "VANTORIN_KEYS=esc@0.5";

struct Frame {
    int width = 0, height = 0;
};

// Size of the first PNG frame the host wrote.
Frame firstFrame(const std::string& framesDir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(framesDir)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    Frame frame;
    pc::Picture picture;
    if (!names.empty() && test::readPng(names.front(), picture)) frame = {picture.width, picture.height};
    return frame;
}

TEST(EndToEnd, EscapeInTheFirstSceneEndsOnTheInfoScreen) {
    REQUIRE_DATA();
    struct Case {
        const char* args;
        Frame frame;
    };
    const Case cases[] = {{"", {320, 200}}, {"-vesa", {640, 480}}, {"-vesa -soundconfig -vesa", {640, 480}}};
    for (const Case& c : cases) {
        test::TempDir dir;
        linkData(dir);
        std::filesystem::create_directory(dir.file("frames"));
        Outcome r = run(dir, c.args, kEscape + " VANTORIN_FRAMES=frames VANTORIN_FRAMES_EVERY=1000");
        EXPECT_EQ(r.exitCode, 0) << c.args << r.err;
        EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner) << c.args;
        // The closing text screen comes from "info.bin" in the archive.
        EXPECT_NE(r.out.find("Thank you for watching"), std::string::npos) << c.args << r.out;
        Frame frame = firstFrame(dir.file("frames"));
        EXPECT_EQ(frame.width, c.frame.width) << c.args;
        EXPECT_EQ(frame.height, c.frame.height) << c.args;
    }
}

TEST(EndToEnd, WithoutTheSecondModuleItsScenesRunSilently) {
    REQUIRE_DATA();
    test::TempDir dir;
    linkData(dir, "mod2.s3m");
    Outcome r = run(dir, "", kEscape);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, kBanner.size() + kGraphics.size()), kBanner + kGraphics);
}

// The video request reaches the display: on a card whose VESA mode set fails only "-vesa" fails,
// and on a machine whose real-mode calls fail even 320x200 cannot be set.
TEST(EndToEnd, VideoRequestAndDisplayFailures) {
    REQUIRE_DATA();
    struct Case {
        const char* card;
        const char* args;
        int exitCode;
        const char* tail;
    };
    const Case cases[] = {
        {"setfail", "", 0, ""},
        {"setfail", "-vesa", 1, "Error setting VESA mode 257 (640x480)\n"},
        {"dpmifail", "", 1, "DPMI error!\n"},
        {"novesa", "-vesa", 0, ""},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        linkData(dir);
        Outcome r = run(dir, c.args, kEscape + " VANTORIN_CARD=" + c.card);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.card << " " << c.args << r.err;
        std::string head = kBanner + kGraphics + c.tail;
        EXPECT_EQ(r.out.substr(0, head.size()), head) << c.card << " " << c.args;
        if (c.exitCode) {
            EXPECT_EQ(r.out, head) << c.card << " " << c.args;
        }
    }
}

// Without any data file the whole sequence still runs to its end: every scene draws what it has,
// the loaders only warn, and there is no text screen to show.
TEST(EndToEnd, WithoutAnyDataTheSequenceRunsToTheEnd) {
    test::TempDir dir;
    Outcome r = run(dir, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kBanner + kGraphics);
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("Warning: Couldn't load ", 0), 0u) << line;
    }
}

// An archive that is there but cannot be read is named once, with the reason, and the run goes
// on as without it.
TEST(EndToEnd, AnUnreadableArchiveIsNamedOnceAndTheRunGoesOn) {
    test::TempDir dir;
    std::ofstream(dir.file("vantorin.dat"), std::ios::binary) << std::string(100, '\0');
    Outcome r = run(dir, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kBanner + kGraphics);
    const std::string line =
        "Warning: Couldn't read \"vantorin.dat\" (it does not end in an archive trailer); assets are read from disk\n";
    EXPECT_EQ(r.err.substr(0, line.size()), line);
    EXPECT_EQ(r.err.find("vantorin.dat", line.size()), std::string::npos) << "said once";
}

// A module that only holds one looping sine tone, `octave` octaves up from a low C, so that the
// sound of a run says which module was playing when.
void writeToneModule(const std::string& path, int octave) {
    s3m::Instrument tone;
    tone.name = "tone";
    for (int i = 0; i < 32; i++) tone.pcm.push_back(int8_t(std::lround(100.0 * std::sin(i * 2.0 * M_PI / 32.0))));
    tone.loop = true;
    tone.loopEnd = 32;
    s3m::Module module;
    module.channelPan = {7};
    module.instruments.push_back(tone);
    module.patterns.emplace_back();
    module.patterns[0].at(0, 0).note = s3m::note(octave, 0);
    module.patterns[0].at(0, 0).instrument = 1;
    module.orders = {0};
    std::vector<uint8_t> bytes = s3m::writeS3M(module);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The octave heard in each second of a mono 16-bit WAV, from its zero crossings; -1 for quiet.
std::vector<int> octavesPerSecond(const std::string& wav) {
    std::string bytes = readAll(wav);
    std::vector<int> octaves;
    const size_t second = 44100 * 2;
    for (size_t at = 44; at + second <= bytes.size(); at += second) {
        int crossings = 0, loud = 0;
        int16_t previous = 0;
        for (size_t i = at; i < at + second; i += 2) {
            int16_t sample = int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
            if ((sample >= 0) != (previous >= 0)) crossings++;
            if (std::abs(sample) > 1000) loud++;
            previous = sample;
        }
        // Octave 4 plays the sample at its own rate: 8363 / 32 = 261 Hz, 522 crossings.
        octaves.push_back(loud < 1000 ? -1 : 4 + int(std::lround(std::log2(crossings / 522.7))));
    }
    return octaves;
}

// Each module plays in its place: the sound runs mod1, then mod2, then mod3 to the end, with
// nothing else in between (the scenes run on no data, so they are short).
TEST(EndToEnd, TheModulesChangeInTheirOrder) {
    test::TempDir dir;
    writeToneModule(dir.file("mod1.s3m"), 3);
    writeToneModule(dir.file("mod2.s3m"), 4);
    writeToneModule(dir.file("mod3.s3m"), 5);
    Outcome r = run(dir, "", "VANTORIN_WAV=sound.wav");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> heard = octavesPerSecond(dir.file("sound.wav"));
    // Seconds that straddle a change hear two tones; keep only the runs of at least two seconds.
    std::vector<int> order;
    for (size_t i = 0; i + 1 < heard.size(); i++)
        if (heard[i] != -1 && heard[i] == heard[i + 1] && (order.empty() || order.back() != heard[i]))
            order.push_back(heard[i]);
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5}));
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], 5) << "the last module plays until the end";
}

// Seconds of virtual time a run's WAV covers (mono, 16-bit, behind a 44-byte header).
double wavSeconds(const std::string& wav) {
    std::error_code error;
    auto bytes = std::filesystem::file_size(wav, error);
    return error ? -1.0 : double(bytes - 44) / 2.0 / 44100.0;
}

// Two Spaces that wait for one poll end one scene each: the intro reads the first and leaves the
// second for the wormhole's first poll, so the whole run is shorter by about the wormhole and
// tunnel (58.5 s). A slow machine (ten refreshes per frame) keeps the runs short.
TEST(EndToEnd, TwoWaitingSpacesEndTheIntroAndTheWormhole) {
    REQUIRE_DATA();
    double seconds[2];
    const char* keys[2] = {"space@25", "space@25,space@25.5"};
    for (int i = 0; i < 2; i++) {
        test::TempDir dir;
        linkData(dir);
        Outcome r = run(dir, "", std::string("VANTORIN_SPEED=10 VANTORIN_WAV=sound.wav VANTORIN_KEYS=") + keys[i]);
        ASSERT_EQ(r.exitCode, 0) << keys[i] << r.err;
        seconds[i] = wavSeconds(dir.file("sound.wav"));
    }
    EXPECT_GT(seconds[1], 25.0);
    EXPECT_NEAR(seconds[0] - seconds[1], 58.5, 1.0) << seconds[0] << " s against " << seconds[1] << " s";
}

// A keyword in other letter case is unknown: the message, code 1, and nothing else, not even
// the banner.
TEST(EndToEnd, UnknownArgumentsAreRefusedBeforeTheBanner) {
    struct Case {
        const char* args;
        const char* out;
    };
    const Case cases[] = {
        {"-VESA", "Error: Unknown command line parameter \"-VESA\"\n"},
        {"-vesa -Soundconfig", "Error: Unknown command line parameter \"-Soundconfig\"\n"},
        {"-soundconfig -vesa x -VESA", "Error: Unknown command line parameter \"x\"\n"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        Outcome r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, "") << c.args;
    }
}

// The whole normal run at 320x200 pinned by its sound, sample for sample, and by what it
// printed; scripts/golden.sh rewrites the table after a reviewed change. The WAV stays under
// test-output/golden/sound/ for measuring.
TEST(GoldenSound, TheNormalRunSoundsAsReviewed) {
    REQUIRE_DATA();
    test::TempDir dir;
    linkData(dir);
    Outcome r = run(dir, "", "VANTORIN_WAV=demo.wav");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::filesystem::path kept = std::filesystem::path(VANTORIN_BINARY_DIR) / "test-output" / "golden" / "sound";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(dir.file("demo.wav"), kept / "demo.wav", std::filesystem::copy_options::overwrite_existing);
    const std::string wav = readAll(dir.file("demo.wav"));
    ASSERT_GT(wav.size(), 44u);
    auto hash = [](const std::string& bytes) {
        return test::fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    test::GoldenTable table("shell/golden/sound.txt");
    table.add("demo 320x200 wav", hash(wav));
    table.add("demo 320x200 stdout", hash(r.out));
    table.finish((kept / "demo.wav").string());
}

}  // namespace
