#pragma once
// DOS services through int 21h, the few the program calls: 2Ch get time (CH hours, CL minutes,
// DH seconds, DL hundredths), 0Bh console input status (AL = FFh when a key waits, else 0),
// 08h read a key without echo (AL; keys without a character come as 0, then the scan code).
#include <cstdint>

namespace pc {

// AH on entry.
constexpr uint8_t kDosGetTime = 0x2C;
constexpr uint8_t kDosInputStatus = 0x0B;
constexpr uint8_t kDosReadKey = 0x08;

// What 08h gives for Escape.
constexpr uint8_t kEscapeKey = 27;

struct DosRegisters {
    uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};

void int21(DosRegisters& regs);

}  // namespace pc
