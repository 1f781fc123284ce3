// The video capture: one frame per refresh through ffmpeg, the kit's WAV muxed in at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/child_process.h"
#include "host/session.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/video_bios.h"
#include "support/temp_dir.h"
#include "support/vga_program.h"

namespace {

// What the sound kit's wave writer would leave: a mono 16-bit WAV of `sound`.
void writeWav(std::ofstream& wav, const std::vector<int16_t>& sound) {
    // Both size fields below derive from this count at two bytes a sample, so the samples written
    // at the end must match it exactly.
    const uint32_t samples = uint32_t(sound.size());
    auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    wav.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header remain, then the
    // data. One sample gives 38.
    u32(36 + samples * 2);
    wav.write("WAVEfmt ", 8);
    // The 16-byte format block: PCM, one channel, the sample rate, bytes per second, bytes per
    // sample, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(pc::kSampleRate);
    u32(pc::kSampleRate * 2);
    u16(2);
    u16(16);
    wav.write("data", 4);
    u32(samples * 2);
    for (int16_t sample : sound) u16(uint16_t(sample));
}

// Asks ffprobe for bare values, one per line without their keys, so callers compare whole strings
// with the newlines included. If the pipe can't be opened the result is empty.
std::string probe(const std::string& file, const char* stream, const char* entries) {
    std::string command = std::string("ffprobe -v error -select_streams ") + stream + " -show_entries " + entries +
                          " -of default=nokey=1:noprint_wrappers=1 '" + file + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    // `ch` is an int so that a 0xFF byte stays distinct from EOF.
    for (int ch; pipe && (ch = std::fgetc(pipe)) != EOF;) out += char(ch);
    if (pipe) pclose(pipe);
    return out;
}

// Does nothing: the tests write the sound's samples themselves and only need an audio clock to be
// set.
void onAudio(uint64_t) {}

// Everything a command writes to its standard output.
std::vector<uint8_t> commandOutput(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<uint8_t> out;
    for (int ch; pipe && (ch = std::fgetc(pipe)) != EOF;) out.push_back(uint8_t(ch));
    if (pipe) pclose(pipe);
    return out;
}

TEST(Capture, SeventyFramesPerSecondWithTheSoundMuxedIn) {
    if (!pc::programAvailable("ffmpeg") || !pc::programAvailable("ffprobe")) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    pc::HostSettings settings;
    settings.capturePath = dir.file("run.mp4");
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    ASSERT_NE(pc::audioCapturePath(), nullptr);
    std::string wav = pc::audioCapturePath();
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(wav.rfind(dir.file("run.mp4."), 0), 0u) << wav;
    EXPECT_TRUE(wav.ends_with(".audio.wav")) << wav;
    pc::setAudioClock(onAudio);
    test::videoBios(pc::kVgaMode);
    for (int frame = 0; frame < 35; ++frame) {
        // One whole 320x200 screen. The last value is 34 * 7 = 238, so no frame's colour index
        // wraps and every frame differs.
        std::fill_n(pc::physical(0xA0000), 64000, uint8_t(frame * 7));
        pc::framePresented();
    }
    {
        // As many samples as 35 refreshes take, so sound and picture are equally long. The square
        // wave flips every 50 samples.
        std::vector<int16_t> sound(35 * pc::kSamplesPerRefresh);
        for (size_t i = 0; i < sound.size(); ++i) sound[i] = int16_t((i / 50) % 2 ? 8000 : -8000);
        // The stream closes at the end of this block, which puts the whole WAV on disk before
        // power-off muxes it.
        std::ofstream out(wav, std::ios::binary);
        writeWav(out, sound);
    }
    pc::powerOff(nullptr);

    std::string video = probe(settings.capturePath, "v:0", "stream=codec_name,width,height,r_frame_rate");
    EXPECT_EQ(video, "h264\n640\n400\n70/1\n") << "a small mode doubled, one chroma sample per pixel";
    EXPECT_EQ(probe(settings.capturePath, "v:0", "stream=pix_fmt"), "yuv420p\n") << "the format players take";
    EXPECT_EQ(probe(settings.capturePath, "a:0", "stream=codec_name"), "aac\n");
    std::string frames = probe(settings.capturePath, "v:0", "stream=nb_frames");
    EXPECT_NEAR(std::stoi(frames), 35, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().string());
    EXPECT_EQ(names, std::vector<std::string>{settings.capturePath}) << "the temporaries are removed";
}

// A white flash on the screen and a click in the sound at the same refresh land at the same moment
// of the file, whether the sound started before the first picture or after it.
struct SyncCase {
    // Also becomes the suffix of the test's name, so it must keep to letters, digits and
    // underscores.
    const char* what;
    int textRefreshes;     // refreshes in text mode, sound already running, before the mode set
    int silentRefreshes;   // refreshes in mode 13h before the sound starts
};

class CaptureSync : public testing::TestWithParam<SyncCase> {};

// Marks one refresh in both streams, then finds that mark again in the decoded file: the flash by
// counting frames, the click by where its energy lies. Both are turned into seconds and compared.
TEST_P(CaptureSync, AFlashAndAClickOfOneRefreshPlayTogether) {
    if (!pc::programAvailable("ffmpeg") || !pc::programAvailable("ffprobe")) GTEST_SKIP() << "no ffmpeg";
    const SyncCase& c = GetParam();
    test::TempDir dir;
    pc::HostSettings settings;
    settings.capturePath = dir.file("run.mp4");
    // UINT64_MAX means "not seen yet". The observer holds references to both, so they have to
    // outlive the session.
    uint64_t firstPicture = UINT64_MAX, flash = UINT64_MAX;
    // Notes the first refresh outside text mode and the first one whose top left pixel has index
    // 1. These are refresh numbers, not loop counts, so text refreshes before the mode set are
    // counted too.
    settings.refreshObserver = [&](uint64_t refresh) {
        if (pc::inTextMode()) return;
        if (firstPicture == UINT64_MAX) firstPicture = refresh;
        if (flash == UINT64_MAX && pc::displayedIndices().pixels[0] == 1) flash = refresh;
    };
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    std::string wav = pc::audioCapturePath();
    // With no silent refreshes the sound starts here, ahead of the text refreshes; otherwise the
    // loop below starts it.
    if (c.silentRefreshes == 0) pc::setAudioClock(onAudio);
    for (int i = 0; i < c.textRefreshes; ++i) pc::framePresented();
    test::videoBios(0x0013);
    const uint8_t dac[2][3] = {{0, 0, 0}, {63, 63, 63}};
    test::uploadDac(dac, 2);
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == c.silentRefreshes && c.silentRefreshes > 0) pc::setAudioClock(onAudio);
        // Only frame 40 is white. It comes well after the latest sound start, frame 15, so the
        // click never falls before the first sample.
        std::fill_n(pc::physical(0xA0000), 64000, uint8_t(frame == 40 ? 1 : 0));
        pc::framePresented();
    }
    ASSERT_NE(flash, UINT64_MAX);
    const uint64_t audioStart = pc::audioStartRefresh();
    // Sample 0 belongs to the refresh where the sound started. A sound starting 15 refreshes after
    // the first picture therefore needs 45 refreshes of samples to reach the end of the 60 frames.
    const uint64_t samples = (firstPicture + 60 - audioStart) * pc::kSamplesPerRefresh;
    const uint64_t click = (flash - audioStart) * pc::kSamplesPerRefresh;
    {
        std::vector<int16_t> sound(samples, 0);
        // The click fills exactly one refresh and everything around it is zero, so the energy
        // measured below comes from the click.
        for (uint64_t i = click; i < click + pc::kSamplesPerRefresh; ++i) sound[i] = int16_t(i % 20 < 10 ? 20000 : -20000);
        std::ofstream out(wav, std::ios::binary);
        writeWav(out, sound);
    }
    pc::powerOff(nullptr);

    // The flash: the frame whose picture is bright, by its time stamp.
    const std::vector<uint8_t> frames = commandOutput("ffmpeg -v error -i '" + settings.capturePath +
                                                      "' -map 0:v -vf scale=8:5 -fps_mode passthrough -f rawvideo -pix_fmt gray -");
    ASSERT_EQ(frames.size() % 40, 0u);
    int flashFrame = -1;
    for (size_t f = 0; f < frames.size() / 40; ++f) {
        if (frames[f * 40] > 128 && flashFrame < 0) flashFrame = int(f);
    }
    ASSERT_GE(flashFrame, 0);
    EXPECT_EQ(uint64_t(flashFrame), flash - firstPicture) << "frame n is refresh n of the picture";
    EXPECT_EQ(probe(settings.capturePath, "v:0", "stream=start_time"), "0.000000\n");
    const double flashTime = flashFrame / double(pc::kRefreshRate);
    // The click: the middle of its energy (a coded attack smears a little ahead of itself), with
    // the sound placed on the file's time line.
    const std::vector<uint8_t> sound = commandOutput("ffmpeg -v error -i '" + settings.capturePath +
                                                     "' -map 0:a -af aresample=async=1:first_pts=0 -f s16le -ac 1 -ar 44100 -");
    double energy = 0, moment = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) {
        // Joins two little-endian bytes and restores the sign: E0 B1 is 0xB1E0, or 45536, which
        // becomes -20000.
        const double sample = int16_t(sound[i] | sound[i + 1] << 8);
        energy += sample * sample;
        moment += sample * sample * double(i / 2);
    }
    ASSERT_GT(energy, 0);
    // The mean position weighted by energy is the click's middle; taking off half a refresh of
    // samples gives its start, then the rate turns it into seconds.
    const double clickMiddle = (moment / energy - pc::kSamplesPerRefresh / 2.0) / pc::kSampleRate;
    // A refresh at 70 Hz lasts about 14 ms, so a slip of even one refresh fails.
    EXPECT_NEAR(clickMiddle, flashTime, 0.001) << "click against flash, seconds";
}

INSTANTIATE_TEST_SUITE_P(Starts, CaptureSync,
                         testing::Values(SyncCase{"soundFirst", 25, 0}, SyncCase{"pictureFirst", 0, 15}),
                         [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.what); });

// Each mode's picture: four colours, no pixel like its neighbours (in modes of 640 and more, no
// 2x2 block, which shares its chroma).
struct SharpCase {
    const char* what;
    uint16_t vbeMode;  // 0: mode 13h
    // `block` is the side, in pixels, of each square of one colour.
    int width, height, block;
};

class CaptureSharpness : public testing::TestWithParam<SharpCase> {};

TEST_P(CaptureSharpness, DecodedFramesShowEachPixelInItsOwnColour) {
    if (!pc::programAvailable("ffmpeg")) GTEST_SKIP() << "no ffmpeg";
    const SharpCase& c = GetParam();
    test::TempDir dir;
    pc::HostSettings settings;
    settings.capturePath = dir.file("run.mp4");
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    if (c.vbeMode) {
        ASSERT_EQ(test::videoBios(0x4F02, c.vbeMode).ax(), 0x004F);
    } else {
        test::videoBios(0x0013);
    }
    const uint8_t dac[4][3] = {{0, 0, 0}, {63, 63, 63}, {63, 0, 0}, {0, 0, 63}};
    test::uploadDac(dac, 4);
    std::vector<uint8_t> pixels(size_t(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
        // A step right adds 1 to the colour, a step down adds 2, and diagonals differ by 1 or 3,
        // modulo 4. With block 1 the top left reads 0 1 over 2 3.
        for (int x = 0; x < c.width; ++x) pixels[size_t(y) * c.width + x] = uint8_t((x / c.block + 2 * (y / c.block)) % 4);
    }
    // Three frames, because the decoder below picks frame number 2, counted from zero.
    for (int frame = 0; frame < 3; ++frame) {
        // 640x480 needs 307200 bytes, more than one 64 KB window, so the copy has to switch banks;
        // 320x200 fits in one.
        test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
        pc::framePresented();
    }
    pc::powerOff(nullptr);

    const int scale = c.width < 640 ? 2 : 1;
    const std::vector<uint8_t> decoded = commandOutput("ffmpeg -v error -i '" + settings.capturePath +
                                                       "' -vf 'select=eq(n\\,2)' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(decoded.size(), size_t(c.width) * c.height * scale * scale * 3);
    int worst = 0;
    for (int y = 0; y < c.height * scale; ++y) {
        for (int x = 0; x < c.width * scale; ++x) {
            // Integer division leads a doubled pixel back to its source: with scale 2, columns 4
            // and 5 both read column 2.
            const uint8_t* want = dac[pixels[size_t(y / scale) * c.width + x / scale]];
            const uint8_t* got = &decoded[(size_t(y) * c.width * scale + x) * 3];
            // DAC components run from 0 to 63, so they are stretched to 0..255 before comparing.
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(got[k]) - (want[k] * 255 / 63)));
        }
    }
    EXPECT_LE(worst, 12) << "the largest error of any component of any pixel";
}

INSTANTIATE_TEST_SUITE_P(Modes, CaptureSharpness,
                         testing::Values(SharpCase{"320x200", 0, 320, 200, 1}, SharpCase{"640x480", 0x101, 640, 480, 2}),
                         [](const testing::TestParamInfo<SharpCase>& info) { return std::string(info.param.what); });

}  // namespace
