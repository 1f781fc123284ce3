#include "sound/wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <limits>

#include "platform/private/little_endian.h"

namespace sound {
namespace {

using pc::put16;
using pc::put32;

// 16-bit samples arrive in host order and WAV stores them little-endian.
static_assert(std::endian::native == std::endian::little);

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size field counts everything after itself and must fit in 32 bits.
constexpr uint32_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - (kHeaderBytes - 8);

}  // namespace

bool WaveWriter::open(const char* path, int fd, int rate, int channels, int bytesPerSample) {
    finish();
    if (fd >= 0) {
        int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        struct stat st;
        if (copy >= 0 && fstat(copy, &st) == 0 && S_ISREG(st.st_mode) &&
            (ftruncate(copy, 0) != 0 || lseek(copy, 0, SEEK_SET) != 0)) {
            close(copy);
            copy = -1;
        }
        file_ = copy >= 0 ? fdopen(copy, "wb") : nullptr;
        if (!file_ && copy >= 0) close(copy);
    } else {
        file_ = std::fopen(path, "wb");
    }
    if (!file_) return false;
    rate_ = rate;
    channels_ = channels;
    bytesPerSample_ = bytesPerSample;
    dataBytes_ = 0;
    failed_ = false;
    error_ = 0;
    writeHeader();
    return true;
}

std::array<uint8_t, kHeaderBytes> WaveWriter::header() const {
    std::array<uint8_t, kHeaderBytes> h{};
    uint32_t blockAlign = uint32_t(channels_ * bytesPerSample_);
    std::copy_n("RIFF", 4, h.begin());
    put32(&h[4], kHeaderBytes - 8 + dataBytes_);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], uint32_t(channels_));
    put32(&h[24], uint32_t(rate_));
    put32(&h[28], uint32_t(rate_) * blockAlign);
    put16(&h[32], blockAlign);
    put16(&h[34], uint32_t(bytesPerSample_ * 8));
    std::copy_n("data", 4, h.begin() + 36);
    put32(&h[40], dataBytes_);
    return h;
}

void WaveWriter::writeHeader() {
    std::array<uint8_t, kHeaderBytes> h = header();
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
}

bool WaveWriter::write(const uint8_t* data, size_t bytes) {
    if (!file_ || failed_) return true;
    if (bytes > kMaxDataBytes - dataBytes_) {
        failed_ = true;
        error_ = EFBIG;
        return false;
    }
    errno = 0;
    size_t written = std::fwrite(data, 1, bytes, file_);
    dataBytes_ += uint32_t(written);
    if (written == bytes) return true;
    failed_ = true;
    error_ = errno ? errno : EIO;
    return false;
}

// After a failed write stdio may still hold data it cannot write: the stream is closed, and the
// header is made to count the whole samples that the file holds.
void WaveWriter::finishFailed() {
    int fd = dup(fileno(file_));
    std::fclose(file_);
    file_ = nullptr;
    struct stat st;
    if (fd < 0) return;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        uint32_t blockAlign = uint32_t(channels_ * bytesPerSample_);
        uint64_t stored = uint64_t(std::max<off_t>(st.st_size - off_t(kHeaderBytes), 0));
        dataBytes_ = uint32_t(std::min<uint64_t>(dataBytes_, stored / blockAlign * blockAlign));
        std::array<uint8_t, kHeaderBytes> h = header();
        // Cutting a partial sample off and rewriting the header's own bytes need no new space.
        if (ftruncate(fd, off_t(kHeaderBytes + dataBytes_)) != 0 || pwrite(fd, h.data(), h.size(), 0) != ssize_t(h.size())) {
            error_ = errno;
        }
    }
    close(fd);
}

bool WaveWriter::finish() {
    if (!file_) return true;
    if (failed_) {
        finishFailed();
        return false;
    }
    if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
    else writeHeader();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace sound
