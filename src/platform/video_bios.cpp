// Interrupt 10h: the VGA BIOS functions the program uses and the VESA BIOS Extension on top,
// writing real controller and mode information blocks into conventional memory.
#include <cstddef>
#include <cstring>

#include "platform/memory.h"
#include "platform/private/adapter.h"
#include "platform/private/little_endian.h"
#include "platform/video_bios.h"

namespace pc {
namespace {

// Mode number bits of CX in 4F01h and BX in 4F02h, and the flags above them in 4F02h.
constexpr uint16_t kModeNumberBits = 0x3FFF;
constexpr uint16_t kLinearFrameBuffer = 0x4000;
constexpr uint16_t kKeepVideoRam = 0x8000;

// Where this BIOS keeps its strings and mode list when the caller did not ask for the VBE 2.0
// block: a small area of conventional memory below the DOS blocks of the DPMI host.
constexpr uint16_t kBiosDataSegment = 0x0900;

const char kOemString[] = "Vantorin virtual VGA";
const char kVendorName[] = "Vantorin";
const char kProductName[] = "Virtual VGA with VBE";
const char kProductRevision[] = "1.0";

uint32_t farPointer(uint16_t segment, uint16_t offset) { return uint32_t(segment) << 16 | offset; }

void setAx(RealModeRegisters& regs, uint16_t value) { regs.eax = (regs.eax & 0xFFFF0000u) | value; }
uint8_t high(uint32_t reg) { return uint8_t(reg >> 8); }
uint8_t low(uint32_t reg) { return uint8_t(reg); }

// The caller's block at ES:DI when `size` bytes fit in memory from there, else null: ES:DI reaches
// up to 10FFEFh, a block there would run past the end, and the call is refused instead.
uint8_t* blockAt(const RealModeRegisters& regs, size_t size) {
    uint32_t linear = uint32_t(regs.es) * 16 + uint16_t(regs.edi);
    return linear + size <= kMemorySize ? physical(linear) : nullptr;
}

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
    put16(list, kModeListEnd);
    return uint16_t(offset + 2 * card.modes.size() + 2);
}

// 4F00h. With "VBE2" at ES:DI a VBE 2.0 BIOS fills all 512 bytes and keeps its mode list and
// strings inside the block (reserved and OEM areas); otherwise it fills 256 bytes that point
// into its own data area.
void controllerInfo(RealModeRegisters& regs, const VideoCard& card) {
    uint8_t* block = blockAt(regs, offsetof(VbeInfoBlock, oemData));
    bool full = block && card.vbeVersion >= 0x0200 && std::memcmp(block, "VBE2", 4) == 0;
    if (!block || (full && !blockAt(regs, sizeof(VbeInfoBlock)))) {
        setAx(regs, kVbeFailed);
        return;
    }
    std::memset(block, 0, full ? sizeof(VbeInfoBlock) : offsetof(VbeInfoBlock, oemData));
    VbeInfoBlock info = {};
    std::memcpy(info.signature, "VESA", 4);
    info.version = card.vbeVersion;
    info.capabilities = 0;  // fixed 6-bit DAC
    info.memory64Kb = uint16_t(card.memoryKb / 64);
    uint16_t segment = full ? uint16_t(regs.es) : kBiosDataSegment;  // a copy: regs is packed
    uint16_t base = full ? uint16_t(regs.edi) : 0;
    uint16_t list = uint16_t(base + (full ? offsetof(VbeInfoBlock, reserved) : 0));
    uint16_t strings = uint16_t(base + (full ? offsetof(VbeInfoBlock, oemData) : 0));
    info.modeList = farPointer(segment, list);
    uint16_t next = putModeList(segment, list, card);
    if (!full) strings = next;
    info.oemString = farPointer(segment, strings);
    strings = putString(segment, strings, kOemString);
    if (full) {
        info.oemSoftwareRevision = 0x0100;
        info.oemVendorName = farPointer(segment, strings);
        strings = putString(segment, strings, kVendorName);
        info.oemProductName = farPointer(segment, strings);
        strings = putString(segment, strings, kProductName);
        info.oemProductRevision = farPointer(segment, strings);
        putString(segment, strings, kProductRevision);
    }
    // Only the fields: the list and strings may already lie in the rest of the block.
    std::memcpy(block, &info, offsetof(VbeInfoBlock, reserved));
    setAx(regs, kVbeOk);
}

const VideoMode* findMode(const VideoCard& card, uint16_t number) {
    for (const VideoMode& mode : card.modes) {
        if (mode.number == number) return &mode;
    }
    return nullptr;
}

// 4F01h: the mode information block.
void modeInfo(RealModeRegisters& regs, const VideoCard& card) {
    const VideoMode* mode = findMode(card, uint16_t(regs.ecx) & kModeNumberBits);
    uint8_t* block = blockAt(regs, sizeof(ModeInfoBlock));
    if (!mode || !block) {
        setAx(regs, kVbeFailed);
        return;
    }
    int bytesPerPixel = mode->bitsPerPixel == 8 ? 1 : 2;
    uint32_t pageBytes = uint32_t(mode->width) * mode->height * bytesPerPixel;
    ModeInfoBlock info = {};
    // No linear frame buffer.
    info.modeAttributes = kModeSupported | kModeExtendedInfo | kModeColour | kModeGraphics;
    info.windowAAttributes = card.windowAAttributes;
    info.windowBAttributes = card.windowBAttributes;
    info.windowGranularityKb = card.granularityKb;
    info.windowSizeKb = card.windowSizeKb;
    info.windowASegment = (card.windowAAttributes & kWindowPresent) ? card.windowASegment : 0;
    info.windowBSegment = (card.windowBAttributes & kWindowPresent) ? card.windowBSegment : 0;
    info.bytesPerScanLine = uint16_t(mode->width * bytesPerPixel);
    info.xResolution = mode->width;
    info.yResolution = mode->height;
    info.xCharSize = 8;
    info.yCharSize = 16;
    info.planes = 1;
    info.bitsPerPixel = mode->bitsPerPixel;
    info.banks = 1;
    info.memoryModel = mode->bitsPerPixel == 8 ? kPackedPixel : kDirectColour;
    info.imagePages = uint8_t(card.memoryKb * 1024 / pageBytes - 1);
    info.reserved1 = 1;
    if (mode->bitsPerPixel == 15) {
        info.red = {5, 10};
        info.green = {5, 5};
        info.blue = {5, 0};
        info.reservedBits = {1, 15};
    } else if (mode->bitsPerPixel == 16) {
        info.red = {5, 11};
        info.green = {6, 5};
        info.blue = {5, 0};
    }
    std::memcpy(block, &info, sizeof info);
    setAx(regs, kVbeOk);
}

// 4F02h: BX = mode with flags on top; a linear frame buffer is refused, as this card has none.
void setVbeMode(RealModeRegisters& regs, const VideoCard& card) {
    uint16_t bx = uint16_t(regs.ebx);
    uint16_t number = bx & kModeNumberBits;
    bool clear = (bx & kKeepVideoRam) == 0;
    if (card.modeSetFails || (bx & kLinearFrameBuffer)) {
        setAx(regs, kVbeFailed);
        return;
    }
    if (number == kTextMode) {
        setTextMode();
    } else if (number == kVgaMode) {
        setGraphicsMode(kVgaMode, 320, 200, 8, clear);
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
    if (a.text || a.mode < kFirstVbeMode || which > 1 || (a.windows[which].attributes & kWindowPresent) == 0) {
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
            if (mode == kTextMode) setTextMode();
            if (mode == kVgaMode) setGraphicsMode(kVgaMode, 320, 200, 8, (low(regs.eax) & 0x80) == 0);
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
