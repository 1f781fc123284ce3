// Headless runs into the wave writer: what is played is what lands in the file, in step with
// the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "s3m_writer.h"

#include "music/music.h"
#include "music/sound_fixture.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

namespace {

using soundtest::Wav;

constexpr int kPlayRefreshes = 40;
constexpr int kSilentRefreshes = 30;

struct Capture {
    Wav wav;
    uint64_t refreshes = 0;  // refreshes crossed between init and close
};

// Loads the module at `modulePath`, plays it for kPlayRefreshes, stops it, lets
// kSilentRefreshes pass, frees it and closes the kit. `start` initialises the kit.
template <class Start>
Capture capture(const test::TempDir& dir, const std::string& modulePath, Start start) {
    Capture result;
    std::string wavPath = dir.file("out.wav");
    soundtest::powerUpHeadless(wavPath);
    start();
    uint64_t initRefresh = pc::now() / pc::kSamplesPerRefresh;
    MusicModule* module = nullptr;
    EXPECT_EQ(loadMusic(modulePath.c_str(), &module), 0);
    playMusic(module);
    soundtest::runRefreshes(kPlayRefreshes);
    stopMusic(module);
    soundtest::runRefreshes(kSilentRefreshes);
    freeMusic(module);
    closeSound();
    result.refreshes = pc::now() / pc::kSamplesPerRefresh - initRefresh;
    EXPECT_TRUE(soundtest::readWav(wavPath, result.wav));
    return result;
}

void startDemoSound() { initSound(Options{}); }

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { soundtest::writeFile(modulePath, soundtest::composeModule()); }
    test::TempDir dir;
    std::string modulePath = dir.file("tiny.s3m");
};

TEST_F(CaptureTest, DemoStartUpPlaysMonoIntoTheWaveWriterInStepWithTheClock) {
    Capture c = capture(dir, modulePath, startDemoSound);
    EXPECT_EQ(c.wav.channels, 1);
    EXPECT_EQ(c.wav.rate, 44100);
    EXPECT_EQ(c.wav.bits, 16);
    EXPECT_EQ(c.refreshes, uint64_t(kPlayRefreshes + kSilentRefreshes));
    ASSERT_EQ(c.wav.frames(), 630 * c.refreshes);

    size_t stopAt = 630 * kPlayRefreshes;
    EXPECT_GT(soundtest::peak(c.wav, 0, 630), 1000) << "first refresh";
    EXPECT_GT(soundtest::peak(c.wav, stopAt - 630, stopAt), 1000) << "last refresh before stop";
    EXPECT_GT(soundtest::peak(c.wav, stopAt, stopAt + 200), 100) << "falling to silence after stop";
    EXPECT_EQ(soundtest::peak(c.wav, stopAt + 441, c.wav.frames()), 0) << "10 ms after stop";
}

TEST_F(CaptureTest, TwoRunsGiveTheSameBytes) {
    Capture first = capture(dir, modulePath, startDemoSound);
    Capture second = capture(dir, modulePath, startDemoSound);
    ASSERT_FALSE(first.wav.data.empty());
    EXPECT_EQ(first.wav.data, second.wav.data);
}

// A channel panned hard right still sounds in mono: the channels are mixed down, not dropped.
TEST_F(CaptureTest, MonoMixesBothSides) {
    for (uint8_t pan : {uint8_t(0), uint8_t(15)}) {
        soundtest::writeFile(modulePath, soundtest::composeModule({pan}));
        Capture c = capture(dir, modulePath, startDemoSound);
        EXPECT_EQ(c.wav.channels, 1);
        EXPECT_GT(soundtest::peak(c.wav, 0, 630 * kPlayRefreshes), 1000) << "pan " << int(pan);
    }
}

struct FormatCase {
    int rate;
    int mode;
    int channels;
    int bits;
};

class FormatTest : public CaptureTest, public ::testing::WithParamInterface<FormatCase> {};

// Any 70 refreshes make exactly one second of frames at the mixing rate, remainder carried.
TEST_P(FormatTest, WaveHoldsTheChosenFormat) {
    FormatCase f = GetParam();
    Capture c = capture(dir, modulePath, [&] {
        sound::setDefaults();
        ASSERT_TRUE(sound::detect());
        sound::config().mixRate = f.rate;
        sound::config().outputMode = f.mode;
        sound::init();
    });
    EXPECT_EQ(c.wav.rate, f.rate);
    EXPECT_EQ(c.wav.channels, f.channels);
    EXPECT_EQ(c.wav.bits, f.bits);
    ASSERT_EQ(c.refreshes, 70u);
    EXPECT_EQ(c.wav.frames(), size_t(f.rate));
    size_t stopAt = size_t(f.rate) * kPlayRefreshes / 70;
    EXPECT_GT(soundtest::peak(c.wav, 0, stopAt - 1), 1000);
    EXPECT_EQ(soundtest::peak(c.wav, stopAt + size_t(f.rate) / 100, c.wav.frames()), 0) << "10 ms after stop";
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest,
                         ::testing::Values(FormatCase{44100, sound::k16Bit | sound::kMono, 1, 16},
                                           FormatCase{44100, sound::k16Bit | sound::kStereo, 2, 16},
                                           FormatCase{22050, sound::k8Bit | sound::kMono, 1, 8},
                                           FormatCase{8000, sound::k8Bit | sound::kStereo, 2, 8},
                                           FormatCase{11025, sound::k16Bit | sound::kMono, 1, 16}));

// 8-bit output is the 16-bit mix cut to its top byte, unsigned: the same music, 8 bits deep.
TEST_F(CaptureTest, EightBitIsTheSixteenBitMixQuantised) {
    auto start = [](int mode) {
        return [mode] {
            sound::setDefaults();
            sound::detect();
            sound::config().outputMode = mode;
            sound::init();
        };
    };
    Wav wide = capture(dir, modulePath, start(sound::k16Bit | sound::kMono)).wav;
    Wav narrow = capture(dir, modulePath, start(sound::k8Bit | sound::kMono)).wav;
    ASSERT_EQ(narrow.bits, 8);
    ASSERT_EQ(wide.frames(), narrow.frames());
    size_t mismatches = 0;
    for (size_t i = 0; i < wide.frames(); ++i)
        mismatches += narrow.data[i] != uint8_t((wide.sample16(i) >> 8) + 128);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(narrow.data.back(), 128) << "8-bit silence";
}

// A module of one loud looping sine, whose own samples never step by more than 4% of full
// scale, so that any larger step in the capture is the switch's.
std::vector<uint8_t> sineModule(int octave) {
    s3m::Instrument tone;
    tone.name = "sine";
    for (int i = 0; i < 64; ++i) tone.pcm.push_back(int8_t(std::lround(127.0 * std::sin(i * 2.0 * M_PI / 64.0))));
    tone.loop = true;
    tone.loopEnd = 64;
    s3m::Module m;
    m.channelPan = {7};
    m.masterVolume = 127;
    m.instruments.push_back(tone);
    m.patterns.emplace_back();
    m.patterns[0].at(0, 0) = {.note = s3m::note(octave, 0), .instrument = 1, .volume = 64};
    m.orders = {0};
    return s3m::writeS3M(m);
}

int largestStep(const Wav& wav) {
    int largest = 0;
    for (size_t i = 1; i < wav.frames(); ++i) largest = std::max(largest, std::abs(wav.sample16(i) - wav.sample16(i - 1)));
    return largest;
}

// A module stopped, freed while playing, or replaced mid-note falls to silence over a few
// milliseconds instead of jumping there, also when its successor stops within that fade.
TEST(ModuleSwitch, TheOutputRampsInsteadOfJumping) {
    enum class Switch { stop, freeWhilePlaying, replace, replaceAndStop };
    for (Switch how : {Switch::stop, Switch::freeWhilePlaying, Switch::replace, Switch::replaceAndStop}) {
        SCOPED_TRACE(int(how));
        test::TempDir dir;
        soundtest::writeFile(dir.file("low.s3m"), sineModule(3));
        soundtest::writeFile(dir.file("high.s3m"), sineModule(5));
        soundtest::powerUpHeadless(dir.file("out.wav"));
        initSound(Options{});
        MusicModule* first = nullptr;
        MusicModule* second = nullptr;
        ASSERT_EQ(loadMusic(dir.file("low.s3m").c_str(), &first), 0);
        ASSERT_EQ(loadMusic(dir.file("high.s3m").c_str(), &second), 0);
        playMusic(first);
        soundtest::runRefreshes(7);  // the switch falls at an arbitrary point of the wave
        if (how != Switch::freeWhilePlaying) stopMusic(first);
        freeMusic(first);
        if (how == Switch::replace || how == Switch::replaceAndStop) playMusic(second);
        if (how == Switch::replaceAndStop) stopMusic(second);
        soundtest::runRefreshes(10);
        closeSound();
        freeMusic(second);
        Wav wav;
        ASSERT_TRUE(soundtest::readWav(dir.file("out.wav"), wav));
        EXPECT_GT(soundtest::peak(wav, 0, 630 * 7), 16000) << "a loud tone before the switch";
        EXPECT_LE(largestStep(wav), int(0.05 * 32768));
    }
}

}  // namespace
