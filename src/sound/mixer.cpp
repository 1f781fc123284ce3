#include "sound/mixer.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "sound/kit.h"

namespace sound {

bool validOutputMode(int mode) {
    return mode == (k8Bit | kMono) || mode == (k8Bit | kStereo) || mode == (k16Bit | kMono) ||
           mode == (k16Bit | kStereo);
}

int outputChannels(int mode) { return mode & kStereo ? 2 : 1; }

int outputBytesPerSample(int mode) { return mode & k16Bit ? 2 : 1; }

size_t framesForRefresh(int rate, uint64_t refreshIndex) {
    uint64_t perSecond = uint64_t(rate);
    return size_t(perSecond * (refreshIndex + 1) / pc::kRefreshRate - perSecond * refreshIndex / pc::kRefreshRate);
}

size_t Mixer::readModule(openmpt_module* module, int16_t* out, size_t frames) {
    size_t channels = size_t(outputChannels(mode_));
    size_t made = 0;
    if (module) {
        made = channels == 1 ? openmpt_module_read_mono(module, rate_, frames, out)
                             : openmpt_module_read_interleaved_stereo(module, rate_, frames, out);
    }
    std::fill(out + made * channels, out + frames * channels, int16_t(0));
    return made;
}

void Mixer::fadeOut(openmpt_module* module) {
    // 10 ms: short enough to sound like a stop, long enough that a full-scale wave moves by
    // less than 1% of full scale per sample on its way down.
    size_t frames = size_t(rate_) / 100;
    size_t channels = size_t(outputChannels(mode_));
    std::vector<int16_t> next(frames * channels);
    readModule(module, next.data(), frames);
    // What is left of an earlier fade goes on under this one.
    for (size_t i = 0; i < next.size(); ++i) {
        int32_t v = int32_t(next[i]) * int32_t(frames - i / channels) / int32_t(frames);
        if (tailAt_ + i < tail_.size()) v += tail_[tailAt_ + i];
        next[i] = int16_t(std::clamp(v, -32768, 32767));
    }
    tail_ = std::move(next);
    tailAt_ = 0;
}

void Mixer::render(openmpt_module* module, uint8_t* out, size_t frames) {
    size_t channels = size_t(outputChannels(mode_));
    size_t samples = frames * channels;
    scratch_.resize(samples);
    readModule(module, scratch_.data(), frames);
    for (size_t i = 0; i < samples && tailAt_ < tail_.size(); ++i, ++tailAt_)
        scratch_[i] = int16_t(std::clamp(int32_t(scratch_[i]) + tail_[tailAt_], -32768, 32767));
    if (mode_ & k16Bit) {
        std::memcpy(out, scratch_.data(), samples * sizeof(int16_t));
        return;
    }
    // 8-bit output keeps the top byte, moved to the unsigned range (128 is silence).
    for (size_t i = 0; i < samples; ++i) out[i] = uint8_t((scratch_[i] >> 8) + 128);
}

}  // namespace sound
