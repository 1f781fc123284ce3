#pragma once
// A PCM WAV file written as the sound is played. The header's sizes are filled in by finish.
#include <array>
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

    // Writes through a copy of `fd` when it is not -1 (a regular file is emptied first), else
    // creates `path`. False when the file cannot be created.
    bool open(const char* path, int fd, int rate, int channels, int bytesPerSample);
    bool isOpen() const { return file_ != nullptr; }

    // Appends samples as the mixer made them. False on the write that fails (error() says
    // why); the writes after it do nothing.
    bool write(const uint8_t* data, size_t bytes);
    int error() const { return error_; }

    // Completes the header and closes the file; false when anything could not be written.
    // After a failed write the header counts the whole samples that reached the file, so what
    // was written stays a valid WAV. Does nothing and returns true when no file is open.
    bool finish();

private:
    std::array<uint8_t, 44> header() const;
    void writeHeader();
    void finishFailed();

    std::FILE* file_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    uint32_t dataBytes_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace sound
