// The set-up menus and detection.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "music/music.h"
#include "music/sound_fixture.h"
#include "platform/machine.h"
#include "sound/menu.h"
#include "support/temp_dir.h"

namespace {

using sound::Config;
using sound::MenuEnd;

// One run of the menus: the whole text typed at them, how the run must end and the setting it must
// leave. The test compares chosen in device, mixRate and outputMode.
struct MenuCase {
    const char* name;
    std::string input;
    MenuEnd end;
    Config chosen;
};

std::vector<MenuCase> menuCases() {
    // Only the device is named here; rate and mode keep the initial values of Config, which the
    // menus must leave in place when no answer changes them.
    Config defaults{.device = sound::kNoSound};
    // Answers go to device, rate and mode in turn. "3\n1\n2\n" picks the wave writer, 8000 Hz and
    // 8 bit stereo. In the wrong-answer case the device menu turns down 0, 4, x and 2x, then takes
    // 3; the empty line keeps 44100 and 1 gives 8 bit mono. In the overlong case, a leftover piece
    // of the 200 digits taken as an answer could select 8000 Hz, which the expected 44100 would
    // expose.
    return {
        {"no input at all", "", MenuEnd::endOfInput, defaults},
        {"every default", "\n\n\n", MenuEnd::answered, defaults},
        {"every answer", "3\n1\n2\n", MenuEnd::answered, {sound::kWaveWriter, 8000, sound::k8Bit | sound::kStereo}},
        {"spaces and CR", " 1 \r\n 6\r\n3\r\n", MenuEnd::answered, {sound::kSdlOutput, 48000, sound::k16Bit | sound::kMono}},
        {"input ends after one answer", "3\n", MenuEnd::endOfInput, {sound::kWaveWriter, 44100, sound::k16Bit | sound::kStereo}},
        {"last line without newline", "3\n2", MenuEnd::endOfInput, {sound::kWaveWriter, 11025, sound::k16Bit | sound::kStereo}},
        {"wrong answers asked again", "0\n4\nx\n2x\n3\n\n1\n", MenuEnd::answered,
         {sound::kWaveWriter, 44100, sound::k8Bit | sound::kMono}},
        {"overlong line dropped whole", std::string(200, '1') + "\n1\n\n\n", MenuEnd::answered,
         {sound::kSdlOutput, 44100, sound::k16Bit | sound::kStereo}},
    };
}

TEST(SoundMenu, AnswersAndDefaults) {
    for (const MenuCase& c : menuCases()) {
        // fmemopen takes a writable buffer and the case is const, so the stream reads from a copy
        // that outlives it.
        std::string input = c.input;
        std::FILE* in = fmemopen(input.data(), input.size(), "r");
        // fmemopen may refuse a size of zero; /dev/null gives the same immediate end of input.
        if (input.empty()) in = std::fopen("/dev/null", "r");
        char* shown = nullptr;
        size_t shownSize = 0;
        // The stream allocates the buffer behind shown and sets pointer and size when flushed or
        // closed, so text is built only after the fclose below, and the buffer then has to be
        // freed here.
        std::FILE* out = open_memstream(&shown, &shownSize);
        ASSERT_TRUE(in && out) << c.name;
        Config config;
        // The last argument is the device offered as default, which is why the prompt checked
        // below reads "Choice [2]": no sound is the second entry. The prompt must appear even when
        // there is no input.
        MenuEnd end = sound::runMenus(in, out, config, sound::kNoSound);
        std::fclose(in);
        std::fclose(out);
        std::string text(shown, shownSize);
        std::free(shown);
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(config.device, c.chosen.device) << c.name;
        EXPECT_EQ(config.mixRate, c.chosen.mixRate) << c.name;
        EXPECT_EQ(config.outputMode, c.chosen.outputMode) << c.name;
        EXPECT_NE(text.find("Sound device:\n  1. SDL audio output\n  2. no sound\n  3. wave writer\nChoice [2]: "),
                  std::string::npos)
            << c.name << "\n" << text;
    }
}

// With no input at all, the device comes from the last argument of runMenus, while rate and mode
// come from the config passed in.
TEST(SoundMenu, DefaultsFollowTheCurrentSetting) {
    std::FILE* in = std::fopen("/dev/null", "r");
    std::FILE* out = std::fopen("/dev/null", "w");
    Config config{.device = sound::kNoDevice, .mixRate = 22050, .outputMode = sound::k8Bit | sound::kMono};
    EXPECT_EQ(sound::runMenus(in, out, config, sound::kWaveWriter), MenuEnd::endOfInput);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(config.device, sound::kWaveWriter);
    EXPECT_EQ(config.mixRate, 22050);
    EXPECT_EQ(config.outputMode, sound::k8Bit | sound::kMono);
}

// A read error must be told apart from end of input: there the defaults are filled in, here the
// device stays kNoDevice although the wave writer was offered.
TEST(SoundMenu, ReadErrorLeavesTheSettingAlone) {
    std::FILE* in = std::fopen("/dev/null", "w");  // not readable
    std::FILE* out = std::fopen("/dev/null", "w");
    Config config;
    EXPECT_EQ(sound::runMenus(in, out, config, sound::kWaveWriter), MenuEnd::readError);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(config.device, sound::kNoDevice);
}

TEST(SoundDetection, HeadlessFindsTheWaveWriterOnlyWithACaptureFile) {
    soundtest::powerUpHeadless("/tmp/unused.wav");
    // The setting behind sound::config() is shared by the whole process, so it is reset before
    // each detection. Detection succeeds in both halves, since no sound counts as a device found.
    sound::setDefaults();
    EXPECT_TRUE(sound::detect());
    EXPECT_EQ(sound::config().device, sound::kWaveWriter);
    soundtest::powerUpHeadless("");
    sound::setDefaults();
    EXPECT_TRUE(sound::detect());
    EXPECT_EQ(sound::config().device, sound::kNoSound);
}

// In a window (real time) the SDL device is found when it opens; SDL's dummy driver always
// does, a driver that does not exist never.
TEST(SoundDetection, WindowFindsSdlOutputWhenItOpens) {
    pc::setAudioCapturePath("");
    pc::resetMachine(pc::MachineConfig{.virtualTime = false});
    for (auto [driver, found] : {std::pair{"dummy", true}, std::pair{"no-such-driver", false}}) {
        // The final 1 overwrites the value left by the previous round. When the driver fails,
        // detect() returns false and leaves kNoDevice rather than falling back to no sound as it
        // does headless.
        setenv("SDL_AUDIODRIVER", driver, 1);
        sound::setDefaults();
        EXPECT_EQ(sound::detect(), found) << driver;
        EXPECT_EQ(sound::config().device, found ? sound::kSdlOutput : sound::kNoDevice) << driver;
    }
    // The environment belongs to the process, so later tests would otherwise inherit the driver
    // that does not exist.
    unsetenv("SDL_AUDIODRIVER");
}

// -soundconfig without a console: the menus take their defaults (the detected wave writer,
// 44100 Hz, 16 bit), the start-up forces mono and the kit runs.
TEST(SoundConfigOption, WithoutInputGoesOnWithTheDefaults) {
    test::TempDir dir;
    std::string wavPath = dir.file("out.wav");
    // The kit runs in a child process, so replacing stdin does not affect the test program; the
    // parent then reads the file the child left in dir. The pattern "^$" also demands that nothing
    // reaches standard error.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::exit(1);
            soundtest::powerUpHeadless(wavPath);
            initSound(Options{.soundConfig = 1});
            soundtest::runRefreshes(7);
            closeSound();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
    soundtest::Wav wav;
    ASSERT_TRUE(soundtest::readWav(wavPath, wav));
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    // Seven refreshes of 630 frames are 4410 frames, a tenth of a second at 44100 Hz.
    EXPECT_EQ(wav.frames(), 7u * 630);
}

// Detection that finds nothing runs the menus: in a window without an audio device they
// offer "no sound", and the kit starts on it.
TEST(SoundConfigOption, NothingDetectedRunsTheMenus) {
    // The child's setting is lost to the parent when it exits, so it prints device and mode on
    // standard error, where the pattern checks them.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::exit(1);
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            pc::setAudioCapturePath("");
            pc::resetMachine(pc::MachineConfig{.virtualTime = false});
            initSound(Options{});
            std::fprintf(stderr, "device %s mode %d\n", sound::deviceName(sound::config().device),
                         sound::config().outputMode);
            closeSound();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^device no sound mode 9\n$");
}

}  // namespace
