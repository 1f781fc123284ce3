/*
 * Turns the DOS time of day into hundredths that keep rising past midnight.
 */
#include "shell/services/clock.h"

#include "platform/dos.h"

namespace demo {

namespace {
constexpr int kHundredthsPerDay = 8640000;
}

int clock() {
    static int first = -1;
    pc::DosRegisters regs;
    regs.ah = pc::kDosGetTime;
    pc::int21(regs);
    int now = ((regs.ch * 60 + regs.cl) * 60 + regs.dh) * 100 + regs.dl;
    if (first < 0) first = now;
    // With first = 8639900, a reading of 100 after midnight becomes 8640100; this holds for runs
    // shorter than a day.
    return now < first ? now + kHundredthsPerDay : now;
}

}  // namespace demo
