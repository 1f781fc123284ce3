// The video capture: one frame per refresh through ffmpeg, the kit's WAV muxed in at exit.
#include <gtest/gtest.h>

#include <cstdio>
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

// What the sound kit's wave writer would leave: a mono 16-bit WAV of `samples` samples.
void writeWav(const char* path, uint32_t samples) {
    std::ofstream wav(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    wav.write("RIFF", 4);
    u32(36 + samples * 2);
    wav.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(pc::kSampleRate);
    u32(pc::kSampleRate * 2);
    u16(2);
    u16(16);
    wav.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 8000 : -8000));
}

std::string probe(const std::string& file, const char* stream, const char* entries) {
    std::string command = std::string("ffprobe -v error -select_streams ") + stream + " -show_entries " + entries +
                          " -of default=nokey=1:noprint_wrappers=1 '" + file + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    for (int ch; pipe && (ch = std::fgetc(pipe)) != EOF;) out += char(ch);
    if (pipe) pclose(pipe);
    return out;
}

void onAudio(uint64_t) {}

TEST(Capture, SeventyFramesPerSecondWithTheSoundMuxedIn) {
    if (!pc::programAvailable("ffmpeg") || !pc::programAvailable("ffprobe")) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    pc::HostSettings settings;
    settings.capturePath = dir.file("run.mp4");
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    ASSERT_NE(pc::audioCapturePath(), nullptr);
    std::string wav = pc::audioCapturePath();
    EXPECT_EQ(wav, dir.file("run.mp4.audio.wav"));
    pc::setAudioClock(onAudio);
    test::videoBios(pc::kVgaMode);
    for (int frame = 0; frame < 35; ++frame) {
        std::fill_n(pc::physical(0xA0000), 64000, uint8_t(frame * 7));
        pc::framePresented();
    }
    writeWav(wav.c_str(), 35 * pc::kSamplesPerRefresh);
    pc::powerOff(nullptr);

    std::string video = probe(settings.capturePath, "v:0", "stream=codec_name,width,height,r_frame_rate");
    EXPECT_EQ(video, "h264\n640\n400\n70/1\n") << "a small mode doubled, one chroma sample per pixel";
    EXPECT_EQ(probe(settings.capturePath, "v:0", "stream=pix_fmt"), "yuv420p\n") << "the format players take";
    EXPECT_EQ(probe(settings.capturePath, "a:0", "stream=codec_name"), "aac\n");
    std::string frames = probe(settings.capturePath, "v:0", "stream=nb_frames");
    EXPECT_NEAR(std::stoi(frames), 35, 1);
    EXPECT_FALSE(std::filesystem::exists(wav)) << "the temporary WAV is removed";
    EXPECT_FALSE(std::filesystem::exists(settings.capturePath + ".video.mkv"));
}

}  // namespace
