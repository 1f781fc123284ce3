#include "video/vbe.h"

#include <cstring>

#include "platform/memory.h"
#include "video/real_mode.h"

namespace {

constexpr uint32_t kVbeOk = 0x004F;

int vbeCall(pc::RealModeRegisters& regs) { return realModeInt(0x10, regs) && (regs.eax & 0xFFFF) == kVbeOk; }

}  // namespace

int vbeControllerInfo(VbeControllerInfo& info) {
    uint16_t segment, selector;
    if (!allocDosBlock(32, segment, selector)) return 0;
    uint8_t* dos = selectorToNear(selector);
    std::memcpy(dos, "VBE2", 4);
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = 0x4F00;
    regs.es = segment;
    regs.edi = 0;
    if (!vbeCall(regs)) {
        freeDosBlock(selector);
        return 0;
    }
    int version = dos[4] | dos[5] << 8;
    info.copied = (version >> 8) < 2 ? 256 : 512;
    std::memset(info.block, 0, sizeof info.block);
    std::memcpy(info.block, dos, size_t(info.copied));

    uint32_t blockStart = uint32_t(segment) * 16;
    int converted = (version >> 8) < 2 ? 2 : 5;
    for (int i = 0; i < 5; i++) {
        info.pointer[i] = nullptr;
        info.pointerBytes[i] = 0;
        if (i >= converted) continue;
        const uint8_t* field = info.block + VbeControllerInfo::kPointerOffsets[i];
        uint32_t offset = field[0] | field[1] << 8;
        uint32_t farSegment = field[2] | field[3] << 8;
        uint32_t linear = farSegment * 16 + offset;
        if (linear >= blockStart && linear - blockStart < uint32_t(info.copied)) {
            // The BIOS left it inside the block, which is freed below: point into the copy.
            info.pointer[i] = info.block + (linear - blockStart);
            info.pointerBytes[i] = size_t(info.copied) - (linear - blockStart);
        } else {
            info.pointer[i] = linearToNear(linear);
            info.pointerBytes[i] = info.pointer[i] ? pc::kMemorySize - linear : 0;
        }
    }
    freeDosBlock(selector);
    return 1;
}

int vbeModeInfo(int mode, uint8_t* block) {
    uint16_t segment, selector;
    if (!allocDosBlock(16, segment, selector)) return 0;
    uint8_t* dos = selectorToNear(selector);
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = 0x4F01;
    regs.ecx = uint32_t(mode);
    regs.es = segment;
    regs.edi = 0;
    if (!vbeCall(regs)) {
        freeDosBlock(selector);
        return 0;
    }
    std::memcpy(block, dos, 256);
    freeDosBlock(selector);
    return 1;
}

int vbeSetMode(int mode) {
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = 0x4F02;
    regs.ebx = uint32_t(mode);
    return vbeCall(regs);
}

void vbeSetBank(int window, int bank) {
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = 0x4F05;
    regs.ebx = uint32_t(window);
    regs.edx = uint32_t(bank);
    realModeInt(0x10, regs);
}
