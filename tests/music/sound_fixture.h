#pragma once
// Shared pieces of the sound tests: small modules from our S3M writer, a headless machine with
// or without a capture file, and WAV files read back.
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// A looping square-wave note on each channel, one channel per entry of `pans` (0 left .. 15
// right), over a two-pattern order list.
std::vector<uint8_t> composeModule(const std::vector<uint8_t>& pans = {8});

// A song of 1.25 s (speed 1, tempo 255, two patterns): a note from its start, cut at the second
// pattern, so that it sounds for its first 0.63 s and again only when the song loops.
std::vector<uint8_t> composeShortSong();

// A four-channel ProTracker module: a valid module of another type.
std::vector<uint8_t> composeProTrackerModule();

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

// A fresh headless machine in virtual time; the host names `wavPath` as the capture file
// (empty: none).
void powerUpHeadless(const std::string& wavPath);

// Crosses `refreshes` display refreshes of virtual time.
void runRefreshes(int refreshes);

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    uint32_t riffSize = 0;
    std::vector<uint8_t> data;
    size_t frames() const { return channels && bits ? data.size() / size_t(channels * bits / 8) : 0; }
    int16_t sample16(size_t i) const { return int16_t(data[2 * i] | data[2 * i + 1] << 8); }
};
// False when the file is missing or is not a 44-byte-header PCM WAV whose byte rate and block
// size agree with its rate, channels and bits.
bool readWav(const std::string& path, Wav& wav);

// Largest |sample| in [first, last) of a 16-bit or 8-bit capture, in 16-bit units.
int peak(const Wav& wav, size_t first, size_t last);

}  // namespace soundtest
