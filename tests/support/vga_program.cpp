/*
 * Drives the virtual PC's video side as a DOS program would, through int 10h, the DAC ports and
 * the memory window. With uploadIdentityDac in effect, identityIndex turns a displayed colour back
 * into its index.
 */
#include "support/vga_program.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video_bios.h"

namespace test {

BiosResult videoBios(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t es, uint16_t di) {
    BiosResult result;
    result.regs.eax = ax;
    result.regs.ebx = bx;
    result.regs.ecx = cx;
    result.regs.edx = dx;
    result.regs.es = es;
    result.regs.edi = di;
    result.regs.flags = pc::cpuFlags();
    result.ok = pc::dpmiSimulateRealModeInterrupt(pc::kVideoBiosInterrupt, 0, result.regs);
    return result;
}

void uploadDac(const uint8_t (*rgb)[3], int count) {
    // Set once: the DAC moves to the next entry after every third component.
    pc::outp(pc::kDacWriteIndexPort, 0);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) pc::outp(pc::kDacDataPort, rgb[i][c]);
    }
}

void uploadIdentityDac() {
    uint8_t dac[256][3];
    for (int i = 0; i < 256; ++i) {
        // Index 200 becomes red 8 and green 3.
        dac[i][0] = uint8_t(i & 63);
        dac[i][1] = uint8_t(i >> 6);
        dac[i][2] = 0;
    }
    uploadDac(dac, 256);
}

int identityIndex(const pc::Picture& picture, int x, int y) {
    const uint8_t* rgb = &picture.rgb[(size_t(y) * picture.width + x) * 3];
    // The shifts reduce 8-bit colour to the DAC's 6 bits: red 32 and green 12 give 8 | 3 << 6 =
    // 200.
    return (rgb[0] >> 2) | ((rgb[1] >> 2) << 6);
}

void bankedCopy(const uint8_t* pixels, uint32_t total, int window, uint32_t windowBase, uint32_t granularityKb,
                uint32_t windowSizeKb) {
    uint32_t granularity = granularityKb * 1024, size = windowSizeKb * 1024;
    uint32_t remaining = total, offset = 0;
    while (remaining > 0) {
        // With 4 KB granularity and a 64 KB window the bank goes 0, 16, 32. The window must be at
        // least as large as the granularity, or a piece could be empty and the loop would not
        // advance.
        uint32_t bank = offset / granularity;
        videoBios(pc::kVbeBankControl, uint16_t(window), 0, uint16_t(bank));
        uint32_t inWindow = offset - bank * granularity;
        uint32_t piece = std::min(size - inWindow, remaining);
        std::memcpy(pc::physical(windowBase + inWindow), pixels + offset, piece);
        remaining -= piece;
        offset += piece;
    }
}

}  // namespace test
