// DOS int 21h: time of day from the machine's clock and the console keyboard.
#include "platform/dos.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/private/clock_control.h"
#include "platform/private/key_queue.h"
#include "platform/private/machine_state.h"

namespace pc {
namespace {

void timeOfDay(DosRegisters& regs) {
    uint64_t elapsed = now() * 100 / kSampleRate;
    uint32_t t = uint32_t((startTimeOfDay() + elapsed) % kHundredthsPerDay);
    regs.dl = uint8_t(t % 100);
    regs.dh = uint8_t(t / 100 % 60);
    regs.cl = uint8_t(t / 6000 % 60);
    regs.ch = uint8_t(t / 360000);
    regs.al = 0;
}

// 08h waits for a key. Virtual time jumps to the next scripted key; when the script is used up
// no key can ever come, and the wait ends with Escape rather than hanging the run.
uint8_t waitForKey() {
    while (!keyBuffered()) {
        if (virtualTime()) {
            uint64_t at = 0;
            if (!nextScriptedKey(at)) return kEscapeKey;
            waitUntil(at);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            poll();
        }
    }
    return readKeyByte();
}

}  // namespace

void int21(DosRegisters& regs) {
    poll();
    switch (regs.ah) {
        case kDosGetTime: timeOfDay(regs); break;
        case kDosInputStatus: regs.al = keyBuffered() ? 0xFF : 0x00; break;
        case kDosReadKey: regs.al = waitForKey(); break;
        default: break;
    }
}

}  // namespace pc
