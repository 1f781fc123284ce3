#include "host/video_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/child_process.h"
#include "platform/clock.h"
#include "platform/stop_request.h"

namespace pc {
namespace {

constexpr int kPipeBytes = 1 << 20;
constexpr int kEncoderThreads = 2;

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// ffmpeg reads a name starting with '-' as an option and one with a colon as a protocol: the
// file protocol named outright takes any path as it is.
std::string fileUrl(const std::string& path) { return "file:" + path; }

// The child's passed[index] (spawnProcess): the very file this process opened, whatever its name
// has come to mean since.
std::string passedFile(int index) { return fileUrl("/proc/self/fd/" + std::to_string(kFirstPassedFd + index)); }

std::string seconds(uint64_t refreshes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", double(refreshes) / kRefreshRate);
    return text;
}

}  // namespace

bool VideoCapture::open(const std::string& path, std::string& error) {
    if (!createTemporary("VANTORIN_CAPTURE", path, ".video.mkv", video_, error)) return false;
    if (!programAvailable("ffmpeg")) {
        error = "VANTORIN_CAPTURE needs ffmpeg on PATH";
        return false;
    }
    path_ = path;
    return true;
}

void VideoCapture::start() {
    int fds[2];
    // Close-on-exec: the encoder must not hold the write end, or it never sees the end of input.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        fail("could not start ffmpeg for");
        return;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a dead encoder shows as a failed write, not a dead demo
    // Room for several frames, so that the demo and the encoder rarely wait for each other.
    fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
    // The frames come ready for the encoder (4:2:0, which plays everywhere, browsers included),
    // so ffmpeg converts and scales nothing. The fastest preset keeps the pixels as sharp at the
    // same quality and only spends more bits; two encoder threads keep up with the demo and
    // leave the other cores alone. The player stretches every mode to 4:3, as the monitor did.
    std::vector<std::string> argv = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pixel_format", "yuv420p",
        "-video_size", std::to_string(frame_.width()) + "x" + std::to_string(frame_.height()), "-framerate",
        std::to_string(kRefreshRate), "-i", "pipe:0", "-aspect", "4:3", "-c:v", "libx264", "-preset", "ultrafast",
        "-crf", "16", "-threads", std::to_string(kEncoderThreads), "-colorspace", "smpte170m", "-color_range", "tv",
        "-f", "matroska", passedFile(0)};
    encoder_ = spawnProcess(argv, fds[0], {video_.fd()});
    close(fds[0]);
    if (encoder_ < 0) {
        close(fds[1]);
        fail("could not start ffmpeg for");
        return;
    }
    pipe_ = fds[1];
}

void VideoCapture::addFrame(uint64_t index, const IndexedDisplay& display) {
    if (!active() || broken_) return;
    const bool first = pipe_ < 0;
    if (first) {
        if (display.width == 0) return;
        firstRefresh_ = index;
        frame_ = YuvFrame(display.width, display.height);
        start();
        if (broken_) return;
    }
    // A display that has not changed is the frame already made: only the encoder needs it again.
    if (first || display.version != shownVersion_) {
        frame_.show(display);
        shownVersion_ = display.version;
    }
    const std::vector<uint8_t>& planes = frame_.planes();
    if (!writeAll(pipe_, planes.data(), planes.size())) fail("ffmpeg stopped taking frames for");
}

bool VideoCapture::finish(const OutputFile& wav, uint64_t audioStart) {
    if (!active()) return true;
    if (pipe_ >= 0) {
        close(pipe_);
        pipe_ = -1;
    }
    bool started = encoder_ >= 0;
    bool encoded = started && waitProcess(encoder_) == 0;
    encoder_ = -1;
    if (started && !encoded && !broken_) fail("ffmpeg could not encode the video for");
    // A video cut short by a failure still plays up to it: it is muxed all the same.
    bool written = false;
    if (started && video_.size() > 0) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i",
                                         passedFile(0)};
        bool sound = audioStart != UINT64_MAX && wav.size() > 44;
        if (sound) {
            // Frame 0 of the video is refresh firstRefresh_; the WAV starts at audioStart.
            if (audioStart >= firstRefresh_) {
                argv.insert(argv.end(), {"-itsoffset", seconds(audioStart - firstRefresh_)});
            } else {
                argv.insert(argv.end(), {"-ss", seconds(firstRefresh_ - audioStart)});
            }
            // The sound is encoded after the run, while nothing else goes on: the fast coder takes a
            // third of the default's time and, at this rate, measures as close to the WAV.
            argv.insert(argv.end(), {"-i", passedFile(1), "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a",
                                     "aac", "-aac_coder", "fast", "-b:a", "192k"});
        } else {
            argv.insert(argv.end(), {"-c", "copy"});
        }
        argv.push_back(fileUrl(path_));
        int muxer = spawnProcess(argv, -1, {video_.fd(), wav.fd()});
        written = muxer >= 0 && waitProcess(muxer) == 0;
        if (!written) {
            std::fprintf(stderr, "vantorin: ffmpeg could not write %s\n", path_.c_str());
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);  // a half-written file would not play
        }
    } else if (started) {
        std::fprintf(stderr, "vantorin: no video written to %s\n", path_.c_str());
    }
    video_.remove();
    path_.clear();
    return started ? encoded && written : !broken_;
}

void VideoCapture::fail(const char* what) {
    broken_ = true;
    std::fprintf(stderr, "vantorin: %s %s\n", what, path_.c_str());
    requestStop(1);
}

}  // namespace pc
