#pragma once
// The VGA adapter with its VESA BIOS: video RAM of its own, two bank windows into it that the
// CPU sees as ordinary memory, the DAC and the text cursor. Only the video BIOS, the ports and
// the display readout touch it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/dpmi.h"
#include "platform/machine.h"
#include "platform/page_bytes.h"
#include "platform/video_card.h"

namespace pc {

struct BankWindow {
    uint16_t segment = 0;
    uint8_t attributes = 0;   // kWindow* bits
    uint32_t bank = 0;        // in granularity units
};

struct Dac {
    std::array<std::array<uint8_t, 3>, 256> entries{};
    uint8_t writeIndex = 0;
    uint8_t component = 0;    // 0..2 within the current write cycle
};

struct Adapter {
    const VideoCard* card = nullptr;
    uint16_t mode = 3;        // BIOS mode (3, 13h) or VBE mode number
    int width = 0, height = 0, bitsPerPixel = 0;
    bool text = true;
    bool graphicsSeen = false;
    PageBytes vram;
    BankWindow windows[2];
    uint32_t granularity = 0, windowSize = 0;  // bytes
    Dac dac;
    int cursorRow = 0, cursorColumn = 0;
    // Counts changes to what the display may show (video RAM, the DAC, the mode); the displayed
    // picture is remade only when it was made at an older count.
    uint64_t version = 1;
    uint64_t shownVersion = 0;
    bool dacStale = true;               // the colour table below is remade when next needed
    std::array<std::array<uint8_t, 4>, 256> colours{};  // DAC entries widened to 8-bit R, G, B, then 255
    Picture shown;
};

Adapter& adapter();

// Writes what the CPU put into the writable windows back to video RAM.
void flushWindows();

// A DAC entry changed: the picture and its colour table are remade when next asked for.
void dacChanged();

// Refills a window's memory from video RAM at its current bank.
void loadWindow(int index);

// Mode sets: text mode 3 clears the text screen and homes the cursor; a graphics mode opens
// the windows at bank 0 and clears video RAM unless `clear` is false. Both reload the DAC.
void setTextMode();
void setGraphicsMode(uint16_t mode, int width, int height, int bitsPerPixel, bool clear);

// Interrupt 10h as reached through DPMI 0300h.
void videoBios(RealModeRegisters& regs);

}  // namespace pc
