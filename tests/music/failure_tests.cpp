// The kit's fatal errors: it closes itself, prints one line on standard error and ends the
// program with exit code 255. Each case runs in a child process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "music/music.h"
#include "music/sound_fixture.h"
#include "platform/machine.h"
#include "host/sdl_audio.h"
#include "support/temp_dir.h"

namespace {

using ::testing::ExitedWithCode;

class FailureTest : public ::testing::Test {
protected:
    // A headless kit on the wave writer, playing a module.
    MusicModule* startPlaying() {
        soundtest::powerUpHeadless(wavPath);
        initSound(Options{});
        soundtest::writeFile(modulePath, soundtest::composeModule());
        MusicModule* module = nullptr;
        if (loadMusic(modulePath.c_str(), &module) != 0) std::exit(1);
        playMusic(module);
        soundtest::runRefreshes(3);
        return module;
    }

    test::TempDir dir;
    std::string wavPath = dir.file("out.wav");
    std::string modulePath = dir.file("tiny.s3m");
};

TEST_F(FailureTest, WaveWriterThatCannotCreateItsFile) {
    EXPECT_EXIT(
        {
            soundtest::powerUpHeadless(dir.file("no-such-dir/out.wav"));
            initSound(Options{});
        },
        ExitedWithCode(255), "^MIDAS Error: Unable to create the wave file\n$");
}

TEST_F(FailureTest, WaveWriterWithoutAFile) {
    EXPECT_EXIT(
        {
            soundtest::powerUpHeadless("");
            sound::setDefaults();
            sound::config().device = sound::kWaveWriter;
            sound::init();
        },
        ExitedWithCode(255), "^MIDAS Error: No file given for the wave writer \\(set VANTORIN_WAV\\)\n$");
}

TEST_F(FailureTest, SdlOutputThatCannotOpen) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            soundtest::powerUpHeadless("");
            sound::setDefaults();
            sound::config().device = sound::kSdlOutput;
            sound::init();
        },
        ExitedWithCode(255), "^MIDAS Error: Unable to open the sound device\n$");
}

// The libraries behind SDL audio (ALSA above all) print every failed probe of a missing device;
// the kit's own line is all that reaches standard error, with a device or without one.
TEST_F(FailureTest, ProbingForTheSdlDevicePrintsNothingOfItsOwn) {
    auto exitedCleanly = [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 255);
    };
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            soundtest::powerUpHeadless("");
            pc::sdlAudioOutput().available();
            sound::setDefaults();
            sound::config().device = sound::kSdlOutput;
            sound::init();
            sound::close();
            std::exit(0);
        },
        exitedCleanly, "^(MIDAS Error: Unable to open the sound device\n)?$");
}

TEST_F(FailureTest, SettingsInitRefuses) {
    struct Case {
        int mixRate, outputMode;
        const char* line;
    };
    for (Case c : {Case{7999, sound::k16Bit | sound::kMono, "^MIDAS Error: Mixing rate out of range\n$"},
                   Case{192001, sound::k16Bit | sound::kMono, "^MIDAS Error: Mixing rate out of range\n$"},
                   Case{44100, sound::k16Bit | sound::k8Bit | sound::kMono, "^MIDAS Error: Invalid output mode\n$"},
                   Case{44100, sound::kMono | sound::kStereo | sound::k8Bit, "^MIDAS Error: Invalid output mode\n$"},
                   Case{44100, 0, "^MIDAS Error: Invalid output mode\n$"}}) {
        EXPECT_EXIT(
            {
                soundtest::powerUpHeadless(wavPath);
                sound::setDefaults();
                sound::detect();
                sound::config().mixRate = c.mixRate;
                sound::config().outputMode = c.outputMode;
                sound::init();
            },
            ExitedWithCode(255), c.line)
            << c.mixRate << " " << c.outputMode;
    }
}

// A play or stop error closes the kit first: the capture up to the error is a complete file.
TEST_F(FailureTest, PlayAndStopErrorsCloseTheKitFirst) {
    EXPECT_EXIT(sound::playModule(startPlaying(), 1), ExitedWithCode(255),
                "^MIDAS Error: Sound effect channels are not supported\n$");
    soundtest::Wav wav;
    ASSERT_TRUE(soundtest::readWav(wavPath, wav));
    EXPECT_EQ(wav.frames(), 3u * 630);

    EXPECT_EXIT(playMusic(startPlaying()), ExitedWithCode(255), "^MIDAS Error: A module is already playing\n$");
    EXPECT_EXIT(
        {
            MusicModule* module = startPlaying();
            stopMusic(module);
            stopMusic(module);
        },
        ExitedWithCode(255), "^MIDAS Error: Module is not playing\n$");
    EXPECT_EXIT(playMusic(nullptr), ExitedWithCode(255), "^MIDAS Error: Sound kit not initialized\n$");
}

TEST_F(FailureTest, CloseErrors) {
    EXPECT_EXIT(closeSound(), ExitedWithCode(255),
                "^FATAL MIDAS uninitialization failure: Sound kit not initialized\n$");
    // /dev/full takes the file but none of its bytes: the host says so as soon as a write fails,
    // and the run ends at the next poll; a close that comes first still fails as the kit's.
    const std::string lost = "^vantorin: could not write /dev/full \\(No space left on device\\)\n";
    EXPECT_EXIT(
        {
            soundtest::powerUpHeadless("/dev/full");
            initSound(Options{});
            soundtest::runRefreshes(70);
            closeSound();
        },
        ExitedWithCode(255), lost + "FATAL MIDAS uninitialization failure: Unable to write the wave file\n$");
    EXPECT_EXIT(
        {
            soundtest::powerUpHeadless("/dev/full");
            initSound(Options{});
            soundtest::runRefreshes(70);
            soundtest::runRefreshes(1);
            std::exit(0);
        },
        ExitedWithCode(1), lost + "$");
}

// A disk that fills up during the run: the file size limit stops the writes part way through a
// block. The run ends, and the file is a WAV of the whole samples that reached it.
TEST_F(FailureTest, WaveCutShortStaysReadable) {
    constexpr rlim_t kLimit = 20001;  // inside a sample, and far below 70 refreshes of sound
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = kLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
            startPlaying();
            soundtest::runRefreshes(70);
            soundtest::runRefreshes(1);
            std::exit(0);
        },
        ExitedWithCode(1), "^vantorin: could not write [^\n]*out.wav \\(File too large\\)\n$");
    soundtest::Wav wav;
    ASSERT_TRUE(soundtest::readWav(wavPath, wav)) << "header sizes match the file";
    EXPECT_EQ(wav.riffSize, 36 + wav.data.size());
    EXPECT_EQ(wav.data.size() % 2, 0u);
    EXPECT_GT(wav.data.size(), 0u);
    EXPECT_LE(std::filesystem::file_size(wavPath), kLimit);
}

TEST_F(FailureTest, ConsoleThatCannotBeRead) {
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "w", stdin)) std::exit(1);
            soundtest::powerUpHeadless(wavPath);
            initSound(Options{.soundConfig = 1});
        },
        ExitedWithCode(255), "^MIDAS Error: Unable to read the console\n$");
}

// An exit that bypasses closeSound still leaves a complete WAV file.
TEST_F(FailureTest, ExitWithoutCloseFinishesTheWave) {
    EXPECT_EXIT(
        {
            startPlaying();
            std::exit(3);
        },
        ExitedWithCode(3), "");
    soundtest::Wav wav;
    ASSERT_TRUE(soundtest::readWav(wavPath, wav));
    EXPECT_EQ(wav.frames(), 3u * 630);
    EXPECT_EQ(wav.riffSize, 36 + wav.data.size());
}

}  // namespace
