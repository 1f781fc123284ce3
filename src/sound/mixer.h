#pragma once
// Renders the playing module into the kit's output format: mono or stereo, unsigned 8-bit or
// signed 16-bit samples in host byte order, silence when no module plays.
#include <cstddef>
#include <cstdint>
#include <vector>

struct openmpt_module;

namespace sound {

bool validOutputMode(int mode);
int outputChannels(int mode);
int outputBytesPerSample(int mode);
inline int outputFrameBytes(int mode) { return outputChannels(mode) * outputBytesPerSample(mode); }

// Frames to mix for refresh `refreshIndex` at `rate`: rate / pc::kRefreshRate with the remainder
// carried, so that any second's worth of consecutive refreshes makes exactly `rate` frames.
size_t framesForRefresh(int rate, uint64_t refreshIndex);

class Mixer {
public:
    Mixer(int rate, int mode) : rate_(rate), mode_(mode) {}

    // Fills `frames` frames at `out` (outputFrameBytes(mode) bytes each) from `module`, which
    // may be null.
    void render(openmpt_module* module, uint8_t* out, size_t frames);

    // Takes the next few milliseconds of `module`, which is being stopped or replaced, and
    // lets them fall to silence in what render makes next, so the switch does not click.
    void fadeOut(openmpt_module* module);

private:
    size_t readModule(openmpt_module* module, int16_t* out, size_t frames);

    int rate_;
    int mode_;
    std::vector<int16_t> scratch_;
    std::vector<int16_t> tail_;  // samples still to add, already faded
    size_t tailAt_ = 0;
};

}  // namespace sound
