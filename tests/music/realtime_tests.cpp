// Real time: the mixing runs on another thread (SDL's audio thread, or the refresh timer for
// the wave writer) while the main flow plays, stops and frees modules. Run under the
// sanitizers these catch unlocked access; the checks themselves do not depend on timing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "music/music.h"
#include "music/sound_fixture.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace {

void playStopFree(const std::string& modulePath) {
    for (int round = 0; round < 20; ++round) {
        MusicModule* module = nullptr;
        ASSERT_EQ(loadMusic(modulePath.c_str(), &module), 0);
        playMusic(module);
        if (round % 2) stopMusic(module);
        freeMusic(module);
    }
}

TEST(RealTimeSound, ModulesChangeWhileTheDeviceMixes) {
    test::TempDir dir;
    std::string modulePath = dir.file("tiny.s3m");
    std::string wavPath = dir.file("out.wav");
    soundtest::writeFile(modulePath, soundtest::composeModule({0, 15, 8, 4}));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::setAudioCapturePath(wavPath.c_str());
    pc::resetMachine(pc::MachineConfig{.virtualTime = false});
    initSound(Options{});
    EXPECT_EQ(sound::config().device, sound::kSdlOutput);
    playStopFree(modulePath);
    closeSound();
    unsetenv("SDL_AUDIODRIVER");

    pc::resetMachine(pc::MachineConfig{.virtualTime = false});
    sound::setDefaults();
    sound::config().device = sound::kWaveWriter;
    sound::config().outputMode = sound::k8Bit | sound::kMono;
    sound::init();
    playStopFree(modulePath);
    closeSound();
    soundtest::Wav wav;
    ASSERT_TRUE(soundtest::readWav(wavPath, wav));
    EXPECT_EQ(wav.bits, 8);
    EXPECT_EQ(wav.channels, 1);
}

// Closing the window ends the program with exit() while SDL's thread mixes; the kit's state is
// destroyed after the exit handlers, so by then the device must be closed. This handler is
// registered before the kit's own, so it runs after it.
void exitWithAudioState() { _exit(SDL_WasInit(SDL_INIT_AUDIO) ? 4 : 0); }

TEST(RealTimeSound, ExitWithoutCloseStopsTheAudioThread) {
    test::TempDir dir;
    std::string modulePath = dir.file("tiny.s3m");
    soundtest::writeFile(modulePath, soundtest::composeModule());
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no exit handlers yet
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            pc::setAudioCapturePath("");
            pc::resetMachine(pc::MachineConfig{.virtualTime = false});
            std::atexit(exitWithAudioState);
            initSound(Options{});
            if (sound::config().device != sound::kSdlOutput) _exit(5);
            MusicModule* module = nullptr;
            if (loadMusic(modulePath.c_str(), &module) != 0) _exit(6);
            playMusic(module);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
