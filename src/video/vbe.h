#pragma once
// The VESA BIOS Extension calls of the display start-up and the banked present, all through
// int 10h in real mode; a call succeeds when AX comes back as 004Fh.
#include <cstddef>
#include <cstdint>

#include "platform/video_bios.h"

// The controller information block as copied out of conventional memory, with its real-mode far
// pointers turned into flat pointers.
struct VbeControllerInfo {
    static constexpr int kModeListPointer = 1;  // index into `pointer`

    pc::VbeInfoBlock block;
    int copied;  // 256 for a VBE 1.x block, else 512
    // Flat pointer of each far pointer in block order (OEM string, mode list, vendor name, product
    // name, product revision), and how many bytes are readable from there; null and 0 for the
    // three that a VBE 1.x block does not carry.
    const uint8_t* pointer[5];
    size_t pointerBytes[5];

    int version() const { return block.version; }
};

int vbeControllerInfo(VbeControllerInfo& info);
// Copies the mode information block of `mode` into `block`: 1, or 0 on failure.
int vbeModeInfo(int mode, pc::ModeInfoBlock& block);
int vbeSetMode(int mode);
void vbeSetBank(int window, int bank);
