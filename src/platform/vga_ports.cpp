// VGA input status and DAC ports.
#include "platform/ports.h"

#include "platform/clock.h"
#include "platform/private/adapter.h"
#include "platform/private/clock_control.h"

namespace pc {
namespace {

// Vertical retrace lasts the first 45 samples (about 1 ms) of every refresh period.
constexpr uint64_t kRetraceSamples = 45;
constexpr uint8_t kDisplayDisabledBit = 0x01;

// Input status 1. A read that finds the beam in the picture stands for a program that spins until the
// next retrace: the clock moves (or the caller sleeps) to the retrace start, and the read
// still reports the state it sampled, so a following read sees the retrace begin.
uint8_t inputStatus() {
    poll();
    uint64_t t = now();
    if (t % kSamplesPerRefresh < kRetraceSamples) return kRetraceBit | kDisplayDisabledBit;
    waitUntil((t / kSamplesPerRefresh + 1) * kSamplesPerRefresh);
    return 0;
}

void dacWrite(uint8_t value) {
    Dac& dac = adapter().dac;
    dac.entries[dac.writeIndex][dac.component] = value & 0x3F;  // the DAC keeps 6 bits
    dacChanged();
    if (++dac.component == 3) {
        dac.component = 0;
        dac.writeIndex = uint8_t(dac.writeIndex + 1);
    }
}

}  // namespace

uint8_t inp(uint16_t port) {
    switch (port) {
        case kInputStatusPort: return inputStatus();
        case kDacWriteIndexPort: return adapter().dac.writeIndex;
        default: poll(); return 0xFF;  // nothing answers: open bus
    }
}

void outp(uint16_t port, uint8_t value) {
    Dac& dac = adapter().dac;
    switch (port) {
        case kDacWriteIndexPort:
            dac.writeIndex = value;
            dac.component = 0;
            break;
        case kDacDataPort: dacWrite(value); break;
        default: break;
    }
}

}  // namespace pc
