/*
 * Renders a module through libopenmpt as 16-bit samples into a scratch buffer, then copies or
 * narrows them to the output mode.
 */
#include "platform/sound_mixer.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/sound_kit.h"

namespace sound {

// Compares whole values, so a mode with any extra bit set is refused.
bool validOutputMode(int mode) {
    return mode == (k8Bit | kMono) || mode == (k8Bit | kStereo) || mode == (k16Bit | kMono) ||
           mode == (k16Bit | kStereo);
}

int outputChannels(int mode) { return mode & kStereo ? 2 : 1; }

int outputBytesPerSample(int mode) { return mode & k16Bit ? 2 : 1; }

// Subtracting two rounded-down running totals carries the fraction along, so no frames are lost
// over time. With a rate of 11025 and 70 refreshes a second, index 0 gives 157 and index 1 gives
// 315 - 157 = 158.
size_t framesForRefresh(int rate, uint64_t refreshIndex) {
    uint64_t perSecond = uint64_t(rate);
    return size_t(perSecond * (refreshIndex + 1) / pc::kRefreshRate - perSecond * refreshIndex / pc::kRefreshRate);
}

void Mixer::render(openmpt_module* module, uint8_t* out, size_t frames) {
    size_t channels = size_t(outputChannels(mode_));
    size_t samples = frames * channels;
    scratch_.resize(samples);
    size_t made = 0;
    if (module) {
        made = channels == 1 ? openmpt_module_read_mono(module, rate_, frames, scratch_.data())
                             : openmpt_module_read_interleaved_stereo(module, rate_, frames, scratch_.data());
    }
    // libopenmpt returns fewer frames at the end of a song; the rest, or everything when module is
    // null, becomes silence.
    std::fill(scratch_.begin() + std::ptrdiff_t(made * channels), scratch_.end(), int16_t(0));
    if (mode_ & k16Bit) {
        std::memcpy(out, scratch_.data(), samples * sizeof(int16_t));
        return;
    }
    // 8-bit output keeps the top byte, moved to the unsigned range (128 is silence).
    for (size_t i = 0; i < samples; ++i) out[i] = uint8_t((scratch_[i] >> 8) + 128);
}

}  // namespace sound
