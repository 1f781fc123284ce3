#pragma once
// The virtual video card as data: its VESA BIOS version, its modes and its bank windows. The
// machine runs on one of the named cards below (VANTORIN_CARD) or on a card a test builds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct VideoMode {
    uint16_t number;       // VBE mode number as listed by 4F00h
    uint16_t width, height;
    uint8_t bitsPerPixel;  // 8, 15 or 16
};

struct VideoCard {
    const char* name;
    uint16_t vbeVersion;             // 0 = no VESA BIOS (4F00h is not answered)
    std::vector<VideoMode> modes;    // in the order the mode list gives them
    uint8_t windowAAttributes;       // kWindow* bits (platform/video_bios.h)
    uint8_t windowBAttributes;
    uint16_t windowASegment, windowBSegment;
    uint16_t granularityKb, windowSizeKb;
    uint32_t memoryKb;               // video RAM
    bool modeSetFails;               // 4F02h answers 014Fh for every mode
    bool realModeCallFails;          // the DPMI host fails 0300h itself (carry set)
};

// The named cards: "default" first, then the alternatives.
const std::vector<VideoCard>& knownCards();

// Null when no card has that name.
const VideoCard* findCard(std::string_view name);

// "default, novesa, ..." for messages.
std::string cardNames();

}  // namespace pc
