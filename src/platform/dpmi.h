#pragma once
// The DPMI host: the int 31h services the program uses, with the register block of the
// "simulate real-mode interrupt" call laid out byte for byte as DPMI hosts expect it.
#include <cstddef>
#include <cstdint>

namespace pc {

#pragma pack(push, 1)
struct RealModeRegisters {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegisters) == 50);
static_assert(offsetof(RealModeRegisters, eax) == 28 && offsetof(RealModeRegisters, flags) == 32);
static_assert(offsetof(RealModeRegisters, es) == 34 && offsetof(RealModeRegisters, ss) == 48);

constexpr uint16_t kCarryFlag = 0x0001;

// The flags register as the program would read it with pushf.
uint16_t cpuFlags();

// 0300h: runs real-mode interrupt `interrupt` with `regs`, copying `stackWords` words of stack.
// The registers come back updated. Returns false when the host fails the call (carry set).
bool dpmiSimulateRealModeInterrupt(uint8_t interrupt, uint16_t stackWords, RealModeRegisters& regs);

// 0100h: allocates `paragraphs` x 16 bytes of conventional memory. False when none is left.
bool dpmiAllocateDosMemory(uint16_t paragraphs, uint16_t& segment, uint16_t& selector);

// 0101h: frees a block from 0100h by its selector.
bool dpmiFreeDosMemory(uint16_t selector);

// 0006h: the linear base address of `selector`.
bool dpmiGetSegmentBase(uint16_t selector, uint32_t& base);

// The program's flat data segment (DS).
uint16_t dataSelector();

// Host pointer for offset `offset` of the flat data segment: physical(base(DS) + offset),
// null where that lies beyond the machine's memory.
uint8_t* flatPointer(uint32_t offset);

}  // namespace pc
