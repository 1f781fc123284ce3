/*
 * Builds small modules in memory, drives the machine by whole refreshes and measures the captured
 * sound. A test usually calls powerUpHeadless before starting the kit, steps time with
 * runRefreshes, then closes the kit so that readWav can parse the finished file for peak. The S3M
 * songs share one looping square wave and differ in their notes and timing.
 */
#include "music/sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/sdl_audio.h"
#include "platform/machine.h"
#include "platform/private/clock_control.h"
#include "s3m_writer.h"

namespace soundtest {

namespace {

// These tests run the machine without the host, so they give the kit its SDL output themselves.
const bool kOutputInstalled = (sound::setOutput(&pc::sdlAudioOutput()), true);

// The loop covers all 64 samples, two periods of 16 high and 16 low, so a note sounds until it is
// cut or replaced. Both patterns are left empty for the caller.
s3m::Module squareWaveModule(const std::vector<uint8_t>& pans) {
    s3m::Module m;
    m.title = "sound test";
    m.channelPan = pans;
    s3m::Instrument square;
    square.name = "square";
    for (int i = 0; i < 64; ++i) square.pcm.push_back(int8_t(i % 32 < 16 ? 100 : -100));
    square.loop = true;
    square.loopEnd = uint32_t(square.pcm.size());
    m.instruments.push_back(square);
    m.patterns.resize(2);
    m.orders = {0, 1};
    return m;
}

}  // namespace

std::vector<uint8_t> composeShortSong() {
    s3m::Module m = squareWaveModule({8});
    // At tempo 255 a tick lasts 2.5/255 s; with one tick per row, 64 rows take about 0.63 s and
    // both patterns 1.25 s.
    m.initialSpeed = 1;
    m.initialTempo = 255;
    m.patterns[0].at(0, 0) = {.note = s3m::note(4, 0), .instrument = 1};
    m.patterns[1].at(0, 0) = {.note = s3m::kNoteCut};
    return s3m::writeS3M(m);
}

// A ProTracker file with empty samples and one blank pattern; the tag at offset 1080 identifies
// the format.
std::vector<uint8_t> composeProTrackerModule() {
    std::vector<uint8_t> mod(20 + 31 * 30 + 2 + 128 + 4 + 64 * 4 * 4, 0);
    std::copy_n("other type", 10, mod.begin());
    mod[20 + 31 * 30] = 1;        // song length
    mod[20 + 31 * 30 + 1] = 127;  // restart
    std::copy_n("M.K.", 4, mod.begin() + 20 + 31 * 30 + 2 + 128);
    return mod;
}

std::vector<uint8_t> composeModule(const std::vector<uint8_t>& pans) {
    s3m::Module m = squareWaveModule(pans);
    for (size_t c = 0; c < pans.size(); ++c) {
        m.patterns[0].at(0, int(c)) = {.note = s3m::note(4, int(c) % 12), .instrument = 1};
        // An octave above the first pattern; the remainder keeps the semitone within 0 to 11
        // however many channels there are.
        m.patterns[1].at(0, int(c)) = {.note = s3m::note(5, int(c) % 12), .instrument = 1};
    }
    return s3m::writeS3M(m);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failure here returns from this helper only; the calling test continues.
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty vector, which readWav rejects as too short.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void powerUpHeadless(const std::string& wavPath) {
    pc::setAudioCapturePath(wavPath.c_str());
    pc::resetMachine(pc::MachineConfig{});
}

void runRefreshes(int refreshes) { pc::advanceClock(uint64_t(refreshes) * pc::kSamplesPerRefresh); }

bool readWav(const std::string& path, Wav& wav) {
    std::vector<uint8_t> bytes = readFile(path);
    if (bytes.size() < 44) return false;
    auto u16 = [&](size_t at) { return uint32_t(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto tag = [&](size_t at, const char* text) { return std::equal(text, text + 4, bytes.begin() + long(at)); };
    // Accepts only PCM with the data chunk at offset 36, so extra chunks before it fail.
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data") || u16(20) != 1) return false;
    wav.channels = int(u16(22));
    wav.rate = int(u32(24));
    wav.bits = int(u16(34));
    const uint32_t frameBytes = uint32_t(wav.channels * wav.bits / 8);
    if (u16(32) != frameBytes || u32(28) != uint32_t(wav.rate) * frameBytes) return false;
    // Stored unchecked for tests to compare with 36 plus the data size.
    wav.riffSize = u32(4);
    if (u32(40) != bytes.size() - 44) return false;
    wav.data.assign(bytes.begin() + 44, bytes.end());
    return true;
}

// Positions are frames, with last excluded and no greater than wav.frames(); an empty range gives
// 0.
int peak(const Wav& wav, size_t first, size_t last) {
    int most = 0;
    size_t channels = size_t(wav.channels);
    for (size_t i = first * channels; i < last * channels; ++i) {
        // 8 bit samples are unsigned around 128 and scaled to the 16 bit range: 228 becomes 25600.
        int s = wav.bits == 16 ? wav.sample16(i) : (int(wav.data[i]) - 128) * 256;
        most = std::max(most, std::abs(s));
    }
    return most;
}

}  // namespace soundtest
