// Loading modules: a file that cannot be used gives an error code and no message, and the
// kit goes on playing the next module.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "music/music.h"
#include "music/sound_fixture.h"
#include "support/temp_dir.h"

namespace {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::powerUpHeadless(wavPath);
        initSound(Options{});
    }
    void TearDown() override {
        if (!closed) closeSound();
    }
    // Closes the kit and reads the capture.
    soundtest::Wav finish() {
        closeSound();
        closed = true;
        soundtest::Wav wav;
        EXPECT_TRUE(soundtest::readWav(wavPath, wav));
        return wav;
    }

    test::TempDir dir;
    std::string wavPath = dir.file("out.wav");
    bool closed = false;
};

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
    int error;
    void (*make)(const std::string& path) = nullptr;  // in place of writing the bytes
};

// Larger than any module is read: the file is sparse, so it costs no disk.
void makeHuge(const std::string& path) {
    std::ofstream{path};
    std::filesystem::resize_file(path, (size_t(16) << 20) + 1);
}
void makeFolder(const std::string& path) { std::filesystem::create_directory(path); }
// A device that never ends: reading it whole would take all memory.
void makeEndless(const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }
// A FIFO without a writer: an open that waits for one never returns.
void makeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }

std::vector<BadFile> badFiles() {
    std::vector<uint8_t> s3m = soundtest::composeModule();
    std::vector<uint8_t> garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
    return {
        {"missing.s3m", {}, sound::kFileOpenFailed},
        {"empty.s3m", {}, sound::kBadModule},
        {"garbage.s3m", garbage, sound::kBadModule},
        {"header-only.s3m", {s3m.begin(), s3m.begin() + 40}, sound::kBadModule},
        {"protracker.s3m", soundtest::composeProTrackerModule(), sound::kNotS3M},
        {"huge.s3m", {}, sound::kBadModule, makeHuge},
        {"folder.s3m", {}, sound::kFileOpenFailed, makeFolder},
        {"endless.s3m", {}, sound::kFileOpenFailed, makeEndless},
        {"fifo.s3m", {}, sound::kFileOpenFailed, makeFifo},
    };
}

TEST_F(ModuleTest, UnusableFilesGiveTheirCodeSilentlyAndTheNextModuleStillPlays) {
    for (const BadFile& bad : badFiles()) {
        std::string path = dir.file(bad.name);
        if (bad.make) bad.make(path);
        else if (bad.error != sound::kFileOpenFailed) soundtest::writeFile(path, bad.bytes);
        MusicModule* module = nullptr;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int error = loadMusic(path.c_str(), &module);
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, bad.error) << bad.name << ": " << sound::errorMessage(error);
        EXPECT_EQ(module, nullptr) << bad.name;
        EXPECT_EQ(out + err, "") << bad.name;
    }
    std::string good = dir.file("good.s3m");
    soundtest::writeFile(good, soundtest::composeModule());
    MusicModule* module = nullptr;
    ASSERT_EQ(loadMusic(good.c_str(), &module), 0);
    playMusic(module);
    soundtest::runRefreshes(10);
    stopMusic(module);
    freeMusic(module);
    soundtest::Wav wav = finish();
    EXPECT_GT(soundtest::peak(wav, 0, 630 * 10), 1000);
}

// The song ends after 1.25 s and starts again: its first pattern sounds again, its second
// (a cut note) is silent both times round.
TEST_F(ModuleTest, ModulesLoopAtTheirEnd) {
    std::string path = dir.file("short.s3m");
    soundtest::writeFile(path, soundtest::composeShortSong());
    MusicModule* module = nullptr;
    ASSERT_EQ(loadMusic(path.c_str(), &module), 0);
    playMusic(module);
    soundtest::runRefreshes(200);
    stopMusic(module);
    freeMusic(module);
    soundtest::Wav wav = finish();
    auto refreshes = [](int from, int to) { return std::pair<size_t, size_t>(630 * from, 630 * to); };
    struct Span {
        int from, to;
        bool sounds;
    };
    for (Span s : {Span{0, 42, true}, Span{47, 85, false}, Span{90, 130, true}, Span{135, 173, false},
                   Span{178, 200, true}}) {
        auto [first, last] = refreshes(s.from, s.to);
        if (s.sounds) EXPECT_GT(soundtest::peak(wav, first, last), 1000) << s.from << ".." << s.to;
        else EXPECT_EQ(soundtest::peak(wav, first, last), 0) << s.from << ".." << s.to;
    }
}

TEST_F(ModuleTest, FreeingThePlayingModuleSilencesIt) {
    std::string path = dir.file("tiny.s3m");
    soundtest::writeFile(path, soundtest::composeModule());
    MusicModule* module = nullptr;
    ASSERT_EQ(loadMusic(path.c_str(), &module), 0);
    playMusic(module);
    soundtest::runRefreshes(5);
    EXPECT_EQ(sound::freeModule(module), sound::kOk);
    soundtest::runRefreshes(5);
    soundtest::Wav wav = finish();
    EXPECT_GT(soundtest::peak(wav, 0, 630 * 5), 1000);
    EXPECT_EQ(soundtest::peak(wav, 630 * 5 + 441, wav.frames()), 0) << "10 ms after";
}

}  // namespace
