/*
 * Puts the display into a mode, copies finished pictures to video memory and returns to text mode
 * at the end. The functions share the global `screen`: initDisplay sets its size and allocates its
 * back buffer, and closeDisplay frees that buffer, so clearing and presenting belong between the
 * two. A VESA request goes through chooseVesaMode and setVesaMode; when the BIOS is too old or no
 * mode fits, 320x200 VGA is set instead.
 */
#include "video/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx2d/palette.h"
#include "music/music.h"
#include "pack/pack_file.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "video/real_mode.h"
#include "video/vbe.h"

Screen screen;

namespace {

constexpr uint32_t kVgaFrame = 0xA0000;
constexpr uint32_t kTextScreen = 0xB8000;
// 80 x 25 cells, each a character byte and an attribute byte.
constexpr int kTextScreenBytes = 4000;

int word(const uint8_t* list, int offset) { return list[offset] | list[offset + 1] << 8; }

bool windowWritable(int attributes) { return (attributes & pc::kWindowWritableMask) == pc::kWindowWritableMask; }

// With 8-bit packed pixels one back buffer byte is one pixel, so presentScreen can copy without
// converting.
bool acceptable(const pc::ModeInfoBlock& info) {
    constexpr int kGraphics = pc::kModeSupported | pc::kModeGraphics;
    int width = info.xResolution, height = info.yResolution;
    return (info.modeAttributes & kGraphics) == kGraphics && info.memoryModel == pc::kPackedPixel &&
           (windowWritable(info.windowAAttributes) || windowWritable(info.windowBAttributes)) && width >= 640 &&
           width <= 800 && height >= 480 && height <= 600 && info.bitsPerPixel == 8;
}

// The acceptable mode of smallest area, the first listed on equal areas; -1 when there is none.
int chooseVesaMode(const VbeControllerInfo& controller) {
    int best = -1;
    long bestArea = 0;
    const uint8_t* list = controller.pointer[VbeControllerInfo::kModeListPointer];
    size_t bytes = controller.pointerBytes[VbeControllerInfo::kModeListPointer];
    // The list ends with FFFFh; a list that runs off its memory ends there too.
    for (size_t i = 0; list && i + 1 < bytes; i += 2) {
        int mode = word(list, int(i));
        if (mode == pc::kModeListEnd) break;
        if (!vbeModeInfo(mode, screen.modeInfo) || !acceptable(screen.modeInfo)) continue;
        long area = long(screen.modeInfo.xResolution) * screen.modeInfo.yResolution;
        if (best < 0 || area < bestArea) {
            best = mode;
            bestArea = area;
        }
    }
    return best;
}

void setVesaMode(int mode) {
    // chooseVesaMode leaves the block of the last mode it asked about in screen.modeInfo, so the
    // chosen mode's block is fetched again. The window choice below and presentScreen both depend
    // on it.
    vbeModeInfo(mode, screen.modeInfo);
    const pc::ModeInfoBlock& info = screen.modeInfo;
    screen.window = windowWritable(info.windowAAttributes) ? 0 : 1;
    // A real-mode segment counts 16-byte steps: A000h becomes linear A0000h.
    screen.windowBase = uint32_t(screen.window ? info.windowBSegment : info.windowASegment) * 16;
    screen.vesa = 1;
    int width = info.xResolution, height = info.yResolution;
    if (!vbeSetMode(mode)) {
        std::printf("Error setting VESA mode %d (%dx%d)\n", mode, width, height);
        closeSound();
        std::exit(1);
    }
    screen.width = width;
    screen.height = height;
    screen.aspect = 1.0f;
    screen.buffer = new uint8_t[size_t(width) * height];
}

}  // namespace

void initDisplay(const Options& options) {
    VbeControllerInfo controller;
    if (options.videoRequest == Options::kVesaRequest && vbeControllerInfo(controller) &&
        controller.version() >= 0x0102) {
        int mode = chooseVesaMode(controller);
        if (mode >= 0) {
            setVesaMode(mode);
            return;
        }
    }
    screen.vesa = 0;
    pc::RealModeRegisters regs = realModeRegisters();
    regs.eax = pc::kVgaMode;  // AH = 0: set mode
    if (!realModeInt(pc::kVideoBiosInterrupt, regs)) {
        std::printf("DPMI error!\n");
        closeSound();
        std::exit(1);
    }
    screen.width = 320;
    screen.height = 200;
    // 320x200 fills a 4:3 screen with pixels taller than they are wide: (200 x 4) / (320 x 3) is
    // about 0.83.
    screen.aspect = 0.83f;
    screen.buffer = new uint8_t[size_t(screen.width) * screen.height];
}

void clearScreen(Screen& s) { std::memset(s.buffer, 0, size_t(s.width) * s.height); }

void presentScreen(Screen& s) {
    if (!s.vesa) {
        // The 64000 bytes of 320x200 fit in the 64 KB at A0000h, so no bank switching is needed.
        std::memcpy(pc::physical(kVgaFrame), s.buffer, size_t(s.width) * s.height);
    } else {
        uint32_t granularity = uint32_t(s.modeInfo.windowGranularityKb) * 1024;
        uint32_t windowSize = uint32_t(s.modeInfo.windowSizeKb) * 1024;
        uint32_t remaining = uint32_t(s.modeInfo.xResolution) * s.modeInfo.yResolution;
        uint32_t source = 0, video = 0;
        while (remaining > 0) {
            // Banks are counted in granularity steps, not in windows. With both at 64 KB, a
            // 640x480 picture of 307200 bytes goes out as four pieces of 65536 and a last one of
            // 45056, in banks 0 to 4.
            uint32_t bank = video / granularity;
            vbeSetBank(s.window, int(bank));
            uint32_t inWindow = video - bank * granularity;
            uint32_t piece = windowSize - inWindow;
            if (piece > remaining) piece = remaining;
            std::memcpy(pc::physical(s.windowBase + inWindow), s.buffer + source, piece);
            remaining -= piece;
            source += piece;
            video += piece;
        }
    }
    pc::framePresented();
}

void setPalette(Screen&, const Palette& palette) {
    // Lets a retrace already under way run out, so that the second loop catches the start of a new
    // one and not the tail of the old.
    while (pc::inp(pc::kInputStatusPort) & pc::kRetraceBit) {
    }
    while (!(pc::inp(pc::kInputStatusPort) & pc::kRetraceBit)) {
    }
    // The index is set once: the DAC moves to the next entry after every third data byte.
    pc::outp(pc::kDacWriteIndexPort, 0);
    int count = palette.size() < 256 ? palette.size() : 256;
    for (int i = 0; i < count; i++) {
        const RGB& c = *palette.entry(i);
        pc::outp(pc::kDacDataPort, c.r >> 2);
        pc::outp(pc::kDacDataPort, c.g >> 2);
        pc::outp(pc::kDacDataPort, c.b >> 2);
    }
}

void closeDisplay() {
    pc::RealModeRegisters regs = realModeRegisters();
    // The mode set clears the text screen, so it has to come before the file is copied there.
    regs.eax = pc::kTextMode;  // AH = 0: set mode
    realModeInt(pc::kVideoBiosInterrupt, regs);
    delete[] screen.buffer;
    screen.buffer = nullptr;
    PackFile* file = ZPfopen("info.bin", "rb");
    if (!file) return;
    ZPfread(pc::physical(kTextScreen), kTextScreenBytes, 1, file);
    ZPfclose(file);
    // The interrupt hands its results back in `regs`, so the next call starts from a fresh block.
    regs = realModeRegisters();
    regs.eax = 0x0200;  // set cursor position
    regs.ebx = 0;       // BH: active page
    regs.edx = 22 << 8;  // DH row 22, DL column 0
    realModeInt(pc::kVideoBiosInterrupt, regs);
}
