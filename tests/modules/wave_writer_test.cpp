// The three modules as the demo plays them: through the sound kit into its wave writer on the
// headless machine, one pass of each piece, then levels and gaps read from the WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audition.h"
#include "music/music.h"
#include "music/sound_fixture.h"
#include "pieces.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

namespace {

struct Piece {
    const char* name;
    Score (*compose)();
};
const Piece pieces[] = {{"mod1", composeIntro}, {"mod2", composeJourney}, {"mod3", composeClosing}};

constexpr int kRowsPerBar = 16;

struct Heard {
    Score score;
    Rendering rendering;  // the WAV's samples, for the composer's level measure
};

// Writes the piece, plays it through the kit for the length of its plan and reads the WAV back.
Heard hear(const Piece& p) {
    Heard heard{p.compose(), {}};
    test::TempDir dir;
    const std::string modulePath = dir.file(std::string(p.name) + ".s3m");
    const std::string wavPath = dir.file("out.wav");
    soundtest::writeFile(modulePath, s3m::writeS3M(heard.score.build()));
    soundtest::powerUpHeadless(wavPath);
    initSound(Options{});
    MusicModule* module = nullptr;
    EXPECT_EQ(loadMusic(modulePath.c_str(), &module), 0);
    playMusic(module);
    const double seconds = heard.score.plan().back().end;
    soundtest::runRefreshes(int(std::ceil(seconds * pc::kSampleRate / pc::kSamplesPerRefresh)));
    stopMusic(module);
    freeMusic(module);
    closeSound();
    soundtest::Wav wav;
    EXPECT_TRUE(soundtest::readWav(wavPath, wav));
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    heard.rendering.rate = wav.rate;
    heard.rendering.mono.resize(wav.frames());
    for (size_t i = 0; i < wav.frames(); ++i) heard.rendering.mono[i] = float(wav.sample16(i)) / 32768.0f;
    return heard;
}

const Heard& heard(const Piece& p) {
    static std::map<std::string, Heard> cache;
    auto it = cache.find(p.name);
    if (it == cache.end()) it = cache.emplace(p.name, hear(p)).first;
    return it->second;
}

TEST(ModulesThroughTheWaveWriter, FillTheirPlannedLength) {
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const Rendering& r = heard(p).rendering;
        EXPECT_NEAR(double(r.mono.size()) / r.rate, heard(p).score.plan().back().end, 0.05);
        // Sound until shortly before the end, which is silent: the piece dies away before the
        // picture moves on rather than stopping early or being cut off.
        const double end = heard(p).score.plan().back().end;  // the capture runs a little past it
        EXPECT_GT(measure(r, end - 2.5, end - 1.5).rmsDb, -40.0);
        EXPECT_LT(measure(r, end - 0.5, end).rmsDb, -40.0);
    }
}

TEST(ModulesThroughTheWaveWriter, NoClippingAndEquallyLoud) {
    double loudest = -200, quietest = 0;
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const Level all = measure(heard(p).rendering, 0, 1e9);
        EXPECT_LT(all.peakDb, -1.0);
        loudest = std::max(loudest, all.rmsDb);
        quietest = std::min(quietest, all.rmsDb);
        std::printf("%s: peak %.2f dBFS, RMS %.2f dBFS\n", p.name, all.peakDb, all.rmsDb);
    }
    EXPECT_LT(loudest - quietest, 2.0);
}

// The composer's silences are one beat before a drop and a short breath before the title; no
// section falls quiet for a bar of its own tempo, nor across its start.
TEST(ModulesThroughTheWaveWriter, NoSilenceOfABar) {
    for (const Piece& p : pieces) {
        const Heard& h = heard(p);
        const std::vector<SectionPlan>& plan = h.score.plan();
        for (size_t i = 0; i < plan.size(); ++i) {
            const SectionPlan& s = plan[i];
            SCOPED_TRACE(testing::Message() << p.name << " " << s.name);
            const double bar = (s.end - s.start) / s.rows * kRowsPerBar;
            // A quiet run that began in the section before still counts: measure from a bar earlier.
            const double from = i == 0 ? s.start : std::max(plan[i - 1].start, s.start - bar);
            EXPECT_LT(measure(h.rendering, from, s.end).longestQuiet, bar);
            EXPECT_GT(measure(h.rendering, s.start, s.end).rmsDb, -40.0);
        }
    }
}

}  // namespace
