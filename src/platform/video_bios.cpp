// Interrupt 10h: the VGA BIOS functions the program uses and the VESA BIOS Extension on top,
// writing real controller and mode information blocks into conventional memory.
#include <cstring>

#include "platform/memory.h"
#include "platform/private/adapter.h"
#include "platform/private/little_endian.h"

namespace pc {
namespace {

constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kVbeFailed = 0x014F;

// Where this BIOS keeps its strings and mode list when the caller did not ask for the VBE 2.0
// block: a small area of conventional memory below the DOS blocks of the DPMI host.
constexpr uint16_t kBiosDataSegment = 0x0900;

const char kOemString[] = "Vantorin virtual VGA";
const char kVendorName[] = "Vantorin";
const char kProductName[] = "Virtual VGA with VBE";
const char kProductRevision[] = "1.0";

void putFarPointer(uint8_t* p, uint16_t segment, uint16_t offset) { put32(p, uint32_t(segment) << 16 | offset); }

void setAx(RealModeRegisters& regs, uint16_t value) { regs.eax = (regs.eax & 0xFFFF0000u) | value; }
uint8_t high(uint32_t reg) { return uint8_t(reg >> 8); }
uint8_t low(uint32_t reg) { return uint8_t(reg); }

uint8_t* blockAt(const RealModeRegisters& regs) { return physical(uint32_t(regs.es) * 16 + uint16_t(regs.edi)); }

// Copies `text` with its terminator to seg:offset; returns the offset just past it.
uint16_t putString(uint16_t segment, uint16_t offset, const char* text) {
    size_t size = std::strlen(text) + 1;
    std::memcpy(physical(uint32_t(segment) * 16 + offset), text, size);
    return uint16_t(offset + size);
}

uint16_t putModeList(uint16_t segment, uint16_t offset, const VideoCard& card) {
    uint8_t* list = physical(uint32_t(segment) * 16 + offset);
    for (const VideoMode& mode : card.modes) {
        put16(list, mode.number);
        list += 2;
    }
    put16(list, 0xFFFF);
    return uint16_t(offset + 2 * card.modes.size() + 2);
}

// 4F00h. With "VBE2" at ES:DI a VBE 2.0 BIOS fills all 512 bytes and keeps its mode list and
// strings inside the block (reserved area at 34, OEM area at 256); otherwise it fills 256
// bytes that point into its own data area.
void controllerInfo(RealModeRegisters& regs, const VideoCard& card) {
    uint8_t* block = blockAt(regs);
    bool full = card.vbeVersion >= 0x0200 && std::memcmp(block, "VBE2", 4) == 0;
    std::memset(block, 0, full ? 512 : 256);
    std::memcpy(block, "VESA", 4);
    put16(block + 4, card.vbeVersion);
    put32(block + 10, 0);  // capabilities: fixed 6-bit DAC
    put16(block + 18, uint16_t(card.memoryKb / 64));
    uint16_t segment = full ? uint16_t(regs.es) : kBiosDataSegment;  // a copy: regs is packed
    uint16_t base = full ? uint16_t(regs.edi) : 0;
    uint16_t strings = uint16_t(base + (full ? 256 : 0));
    putFarPointer(block + 14, segment, base + (full ? 34 : 0));
    uint16_t next = putModeList(segment, uint16_t(base + (full ? 34 : 0)), card);
    if (!full) strings = next;
    putFarPointer(block + 6, segment, strings);
    strings = putString(segment, strings, kOemString);
    if (full) {
        put16(block + 20, 0x0100);
        putFarPointer(block + 22, segment, strings);
        strings = putString(segment, strings, kVendorName);
        putFarPointer(block + 26, segment, strings);
        strings = putString(segment, strings, kProductName);
        putFarPointer(block + 30, segment, strings);
        putString(segment, strings, kProductRevision);
    }
    setAx(regs, kVbeOk);
}

const VideoMode* findMode(const VideoCard& card, uint16_t number) {
    for (const VideoMode& mode : card.modes) {
        if (mode.number == number) return &mode;
    }
    return nullptr;
}

// 4F01h: the 256-byte mode information block, fields at the offsets the VBE defines.
void modeInfo(RealModeRegisters& regs, const VideoCard& card) {
    const VideoMode* mode = findMode(card, uint16_t(regs.ecx) & 0x3FFF);
    if (!mode) {
        setAx(regs, kVbeFailed);
        return;
    }
    uint8_t* block = blockAt(regs);
    std::memset(block, 0, 256);
    int bytesPerPixel = mode->bitsPerPixel == 8 ? 1 : 2;
    uint32_t pageBytes = uint32_t(mode->width) * mode->height * bytesPerPixel;
    put16(block + 0, 0x001B);  // supported, extended info, colour, graphics; no linear frame buffer
    block[2] = card.windowAAttributes;
    block[3] = card.windowBAttributes;
    put16(block + 4, card.granularityKb);
    put16(block + 6, card.windowSizeKb);
    put16(block + 8, (card.windowAAttributes & 1) ? card.windowASegment : 0);
    put16(block + 10, (card.windowBAttributes & 1) ? card.windowBSegment : 0);
    put16(block + 16, mode->width * bytesPerPixel);
    put16(block + 18, mode->width);
    put16(block + 20, mode->height);
    block[22] = 8;
    block[23] = 16;
    block[24] = 1;
    block[25] = mode->bitsPerPixel;
    block[26] = 1;
    block[27] = mode->bitsPerPixel == 8 ? 4 : 6;  // packed pixel, direct colour
    block[29] = uint8_t(card.memoryKb * 1024 / pageBytes - 1);
    block[30] = 1;
    if (mode->bitsPerPixel == 15) {
        const uint8_t masks[] = {5, 10, 5, 5, 5, 0, 1, 15};
        std::memcpy(block + 31, masks, sizeof masks);
    } else if (mode->bitsPerPixel == 16) {
        const uint8_t masks[] = {5, 11, 6, 5, 5, 0, 0, 0};
        std::memcpy(block + 31, masks, sizeof masks);
    }
    setAx(regs, kVbeOk);
}

// 4F02h: BX = mode; bit 15 keeps video RAM, bit 14 would ask for a linear frame buffer, which
// this card does not have.
void setVbeMode(RealModeRegisters& regs, const VideoCard& card) {
    uint16_t bx = uint16_t(regs.ebx);
    uint16_t number = bx & 0x3FFF;
    bool clear = (bx & 0x8000) == 0;
    if (card.modeSetFails || (bx & 0x4000)) {
        setAx(regs, kVbeFailed);
        return;
    }
    if (number == 0x03) {
        setTextMode();
    } else if (number == 0x13) {
        setGraphicsMode(0x13, 320, 200, 8, clear);
    } else if (const VideoMode* mode = findMode(card, number)) {
        setGraphicsMode(number, mode->width, mode->height, mode->bitsPerPixel, clear);
    } else {
        setAx(regs, kVbeFailed);
        return;
    }
    setAx(regs, kVbeOk);
}

// 4F05h: BH = 0 set / 1 get, BL = window, DX = bank in granularity units.
void bankControl(RealModeRegisters& regs) {
    Adapter& a = adapter();
    uint8_t which = low(regs.ebx);
    if (a.text || a.mode < 0x100 || which > 1 || (a.windows[which].attributes & 1) == 0) {
        setAx(regs, kVbeFailed);
        return;
    }
    if (high(regs.ebx) == 0) {
        flushWindows();
        a.windows[which].bank = uint16_t(regs.edx);
        loadWindow(which);
    } else if (high(regs.ebx) == 1) {
        regs.edx = (regs.edx & 0xFFFF0000u) | uint16_t(a.windows[which].bank);
    } else {
        setAx(regs, kVbeFailed);
        return;
    }
    setAx(regs, kVbeOk);
}

void vesaBios(RealModeRegisters& regs) {
    const VideoCard& card = *adapter().card;
    if (card.vbeVersion == 0) return;  // no VESA BIOS: AX comes back unchanged, AL is not 4Fh
    switch (low(regs.eax)) {
        case 0x00: controllerInfo(regs, card); break;
        case 0x01: modeInfo(regs, card); break;
        case 0x02: setVbeMode(regs, card); break;
        case 0x05: bankControl(regs); break;
        default: setAx(regs, kVbeFailed); break;
    }
}

}  // namespace

void videoBios(RealModeRegisters& regs) {
    Adapter& a = adapter();
    switch (high(regs.eax)) {
        case 0x00: {  // set mode AL; bit 7 keeps video memory
            uint8_t mode = low(regs.eax) & 0x7F;
            if (mode == 0x03) setTextMode();
            if (mode == 0x13) setGraphicsMode(0x13, 320, 200, 8, (low(regs.eax) & 0x80) == 0);
            break;
        }
        case 0x02:  // cursor position of page BH: DH row, DL column (page 0 is the one shown)
            if (high(regs.ebx) == 0) {
                a.cursorRow = high(regs.edx);
                a.cursorColumn = low(regs.edx);
            }
            break;
        case 0x4F: vesaBios(regs); break;
        default: break;
    }
}

}  // namespace pc
