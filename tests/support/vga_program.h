#pragma once
// The few steps a DOS graphics program takes, written against the virtual PC's own calls, for
// tests that drive the machine like the demo does.
#include <cstdint>

#include "platform/dpmi.h"
#include "platform/machine.h"

namespace test {

// int 10h through DPMI 0300h with AX, BX, CX, DX, ES, DI; the registers as they came back.
// A failed DPMI call leaves `ok` false.
struct BiosResult {
    bool ok = false;
    pc::RealModeRegisters regs{};
    uint16_t ax() const { return uint16_t(regs.eax); }
};
BiosResult videoBios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0,
                     uint16_t di = 0);

// Sets the DAC from 0 through the ports, `count` entries of 6-bit components.
void uploadDac(const uint8_t (*rgb)[3], int count);

// Gives each index a colour no other index has (low 6 bits in red, high 2 in green), so that
// a displayed picture can be read back as the indices in video RAM.
void uploadIdentityDac();
int identityIndex(const pc::Picture& picture, int x, int y);

// The banked copy of a presentScreen: `pixels` (width x height bytes) into video RAM through
// `window` of the current VESA mode, with the window's granularity and size in KB.
void bankedCopy(const uint8_t* pixels, uint32_t total, int window, uint32_t windowBase, uint32_t granularityKb,
                uint32_t windowSizeKb);

}  // namespace test
