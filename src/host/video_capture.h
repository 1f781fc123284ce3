#pragma once
// A video file with sound from a headless run: one frame per display refresh (70 fps, so
// picture and sound stay in step), piped as raw 4:2:0 (yuv_frame.h) to an ffmpeg child; at the
// end the audio from the sound kit's WAV is muxed in.
#include <cstdint>
#include <string>
#include <vector>

#include "host/output_paths.h"
#include "host/yuv_frame.h"
#include "platform/machine.h"

namespace pc {

class VideoCapture {
public:
    // `path` is the final file (checked by the caller); the video before the sound is muxed in
    // is a temporary beside it, created here. False with `error` when the temporary cannot be
    // created or ffmpeg is not on PATH.
    bool open(const std::string& path, std::string& error);

    // The display at refresh `index`. The first graphics frame fixes the size and starts
    // ffmpeg; from then on every refresh is a frame (black when the display shows no picture
    // of that size).
    void addFrame(uint64_t index, const IndexedDisplay& display);

    // Ends the video stream and muxes `wav` in, its first sample at refresh `audioStart`
    // (UINT64_MAX: no sound). Removes the video temporary. False when the capture failed:
    // ffmpeg did not start or stopped early (what it encoded is still muxed), or the file could
    // not be written.
    bool finish(const OutputFile& wav, uint64_t audioStart);

    bool active() const { return !path_.empty(); }

private:
    void start();
    // Says `what` about the capture and ends the run: a capture that failed is a failed run.
    void fail(const char* what);

    std::string path_;
    OutputFile video_;
    int pipe_ = -1;
    int encoder_ = -1;
    uint64_t firstRefresh_ = 0;
    bool broken_ = false;
    YuvFrame frame_;
    uint64_t shownVersion_ = 0;  // the display's version that frame_ shows
};

}  // namespace pc
