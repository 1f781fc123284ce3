#pragma once
// Reaching the real-mode BIOS and conventional memory from protected mode through the DPMI
// host, and turning the addresses it hands back into pointers of the flat data segment.
#include <cstdint>

#include "platform/dpmi.h"

// A zeroed register block carrying the current flags, as every real-mode call starts.
pc::RealModeRegisters realModeRegisters();

// Simulates real-mode interrupt `interrupt` (no stack words copied): 1 on success, 0 on failure.
int realModeInt(int interrupt, pc::RealModeRegisters& regs);

// Allocates paragraphs x 16 bytes of conventional memory: 1 with its segment and selector, or 0.
int allocDosBlock(int paragraphs, uint16_t& segment, uint16_t& selector);
void freeDosBlock(uint16_t selector);

// Flat pointers to a selector's base and to a linear address. A base that cannot be read or lies
// below the data segment's base ends the program with a message and exit code 1.
uint8_t* selectorToNear(uint16_t selector);
uint8_t* linearToNear(uint32_t linear);
