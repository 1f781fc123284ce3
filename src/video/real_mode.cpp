/*
 * Wraps the DPMI host's services for the video code. A near pointer is an offset from the data
 * segment's base, so both conversions subtract that base, and they end the program when the
 * address lies below it.
 */
#include "video/real_mode.h"

#include <cstdio>
#include <cstdlib>

pc::RealModeRegisters realModeRegisters() {
    pc::RealModeRegisters regs{};
    regs.flags = pc::cpuFlags();
    return regs;
}

int realModeInt(int interrupt, pc::RealModeRegisters& regs) {
    return pc::dpmiSimulateRealModeInterrupt(uint8_t(interrupt), 0, regs) ? 1 : 0;
}

int allocDosBlock(int paragraphs, uint16_t& segment, uint16_t& selector) {
    return pc::dpmiAllocateDosMemory(uint16_t(paragraphs), segment, selector) ? 1 : 0;
}

// Takes the selector, not the segment, so callers keep both; pointers made from the selector are
// dead afterwards.
void freeDosBlock(uint16_t selector) { pc::dpmiFreeDosMemory(selector); }

static uint32_t segmentBase(uint16_t selector) {
    uint32_t base = 0;
    if (!pc::dpmiGetSegmentBase(selector, base)) {
        std::fprintf(stderr, "error: DPMI function 0006h failed\n");
        std::exit(1);
    }
    return base;
}

uint8_t* selectorToNear(uint16_t selector) {
    uint32_t data = segmentBase(pc::dataSelector());
    uint32_t absolute = segmentBase(selector);
    if (absolute < data) {
        std::fprintf(stderr, "error: Can not create near pointer (absolute < base)\n");
        std::exit(1);
    }
    // With the data segment based at 10000h, a block at 90000h is reached at offset 80000h.
    return pc::flatPointer(absolute - data);
}

uint8_t* linearToNear(uint32_t linear) {
    uint32_t data = segmentBase(pc::dataSelector());
    if (linear < data) {
        std::fprintf(stderr, "error: Cannot create near pointer (absolute < base)\n");
        std::exit(1);
    }
    return pc::flatPointer(linear - data);
}
