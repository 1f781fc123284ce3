#pragma once
// DOS services through int 21h, the few the program calls: 2Ch get time (CH hours, CL minutes,
// DH seconds, DL hundredths), 0Bh console input status (AL = FFh when a key waits, else 0),
// 08h read a key without echo (AL; keys without a character come as 0, then the scan code).
#include <cstdint>

namespace pc {

struct DosRegisters {
    uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};

void int21(DosRegisters& regs);

}  // namespace pc
