#pragma once
// A PCM WAV file written as the sound is played. The header's sizes are filled in by finish.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sound {

class WaveWriter {
public:
    WaveWriter() = default;
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;
    ~WaveWriter() { finish(); }

    // False when the file cannot be created.
    bool open(const char* path, int rate, int channels, int bytesPerSample);
    bool isOpen() const { return file_ != nullptr; }

    // Appends samples as the mixer made them.
    void write(const uint8_t* data, size_t bytes);

    // Completes the header and closes the file; false when anything could not be written.
    // Does nothing and returns true when no file is open.
    bool finish();

private:
    void writeHeader();

    std::FILE* file_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    uint32_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace sound
