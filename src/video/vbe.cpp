/*
 * Queries the VESA BIOS and sets its modes and banks. Both queries allocate a DOS block that
 * real-mode code can reach, pass its address in ES:DI, copy the answer out and free the block
 * whether or not the call succeeded.
 */
#include "video/vbe.h"

#include <cstddef>
#include <cstring>

#include "platform/memory.h"
#include "video/real_mode.h"

namespace {

// DOS memory comes in paragraphs of 16 bytes; the block the BIOS writes into is one VBE block.
template <class Block>
constexpr int paragraphsFor() {
    // The division below rounds down, so a size that is not a multiple of 16 would allocate too
    // little.
    static_assert(sizeof(Block) % 16 == 0);
    return int(sizeof(Block) / 16);
}

// Success needs both the simulated interrupt and the BIOS status. Only AX carries the status, so
// the upper half of EAX is masked off.
int vbeCall(pc::RealModeRegisters& regs) {
    return realModeInt(pc::kVideoBiosInterrupt, regs) && (regs.eax & 0xFFFF) == pc::kVbeOk;
}

}  // namespace

// Some pointers may lead into `info.block` itself, so `info` has to stay where it is while they
// are used: in a copied structure they would still refer to the original. A failed call leaves
// `info` untouched.
int vbeControllerInfo(VbeControllerInfo& info) {
    uint16_t segment, selector;
    if (!allocDosBlock(paragraphsFor<pc::VbeInfoBlock>(), segment, selector)) return 0;
    uint8_t* dos = selectorToNear(selector);
    // This signature, written before the call, asks a VBE 2.0 BIOS for the full 512-byte block.
    std::memcpy(dos, "VBE2", 4);
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = pc::kVbeControllerInfo;
    regs.es = segment;
    regs.edi = 0;
    if (!vbeCall(regs)) {
        freeDosBlock(selector);
        return 0;
    }
    // The version, in the first half, says whether the second half is the BIOS's too.
    info.block = {};
    std::memcpy(&info.block, dos, offsetof(pc::VbeInfoBlock, oemData));
    int version = info.block.version;
    info.copied = (version >> 8) < 2 ? 256 : 512;
    std::memcpy(&info.block, dos, size_t(info.copied));

    const pc::VbeInfoBlock& block = info.block;
    const uint32_t farPointers[5] = {block.oemString, block.modeList, block.oemVendorName, block.oemProductName,
                                     block.oemProductRevision};
    const uint8_t* copy = reinterpret_cast<const uint8_t*>(&info.block);
    uint32_t blockStart = uint32_t(segment) * 16;
    int converted = (version >> 8) < 2 ? 2 : 5;
    for (int i = 0; i < 5; i++) {
        info.pointer[i] = nullptr;
        info.pointerBytes[i] = 0;
        if (i >= converted) continue;
        // Far pointers hold the segment in the high half and the offset in the low: C000h:1234h
        // becomes C1234h.
        uint32_t linear = (farPointers[i] >> 16) * 16 + (farPointers[i] & 0xFFFF);
        if (linear >= blockStart && linear - blockStart < uint32_t(info.copied)) {
            // The BIOS left it inside the block, which is freed below: point into the copy.
            info.pointer[i] = copy + (linear - blockStart);
            // What remains of the copy: a list starting at byte 34 of 256 has 222 bytes.
            // chooseVesaMode stops at this limit if no end mark comes first.
            info.pointerBytes[i] = size_t(info.copied) - (linear - blockStart);
        } else {
            info.pointer[i] = linearToNear(linear);
            info.pointerBytes[i] = info.pointer[i] ? pc::kMemorySize - linear : 0;
        }
    }
    freeDosBlock(selector);
    return 1;
}

int vbeModeInfo(int mode, pc::ModeInfoBlock& block) {
    uint16_t segment, selector;
    if (!allocDosBlock(paragraphsFor<pc::ModeInfoBlock>(), segment, selector)) return 0;
    uint8_t* dos = selectorToNear(selector);
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = pc::kVbeModeInfo;
    regs.ecx = uint32_t(mode);
    regs.es = segment;
    regs.edi = 0;
    if (!vbeCall(regs)) {
        freeDosBlock(selector);
        return 0;
    }
    std::memcpy(&block, dos, sizeof block);
    freeDosBlock(selector);
    return 1;
}

int vbeSetMode(int mode) {
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = pc::kVbeSetMode;
    regs.ebx = uint32_t(mode);
    return vbeCall(regs);
}

void vbeSetBank(int window, int bank) {
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = pc::kVbeBankControl;
    // Window 0 is A and 1 is B; BH stays 0, which selects setting the bank over reading it.
    regs.ebx = uint32_t(window);
    regs.edx = uint32_t(bank);
    realModeInt(pc::kVideoBiosInterrupt, regs);
}
