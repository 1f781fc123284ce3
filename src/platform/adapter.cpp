// The adapter's state: mode sets, bank windows over its own video RAM, and the readout of what
// the display shows. The CPU only ever sees the windows; video RAM changes when a writable
// window is flushed (on a bank switch, a present or a readout), as the hardware would have it
// change on every write.
#include "platform/private/adapter.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/private/machine_state.h"
#include "platform/video_bios.h"

namespace pc {
namespace {

Adapter gAdapter;

constexpr uint32_t kTextScreen = 0xB8000;
constexpr uint32_t kTextMemory = 0x8000;  // eight 80x25 pages
constexpr uint32_t kVgaWindow = 0xA0000;

// The sixteen text colours the BIOS loads on a mode set, 6-bit components.
constexpr uint8_t kTextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// A 6-bit DAC component as an 8-bit one, the top bits repeated below so that 63 becomes 255.
uint8_t widened(uint8_t component) { return uint8_t((component << 2) | (component >> 4)); }

bool writable(const BankWindow& window) { return (window.attributes & kWindowWritableMask) == kWindowWritableMask; }

uint8_t* windowMemory(const BankWindow& window) { return physical(uint32_t(window.segment) * 16); }

// Byte range of video RAM behind a window, clipped to the RAM's end.
uint32_t windowStart(const BankWindow& window) { return window.bank * gAdapter.granularity; }
uint32_t windowSpan(const BankWindow& window) {
    uint32_t start = windowStart(window);
    if (start >= gAdapter.vram.size()) return 0;
    return std::min<uint32_t>(gAdapter.windowSize, uint32_t(gAdapter.vram.size()) - start);
}

void loadDefaultDac() {
    Dac& dac = gAdapter.dac;
    dac = Dac{};
    dacChanged();
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) dac.entries[i][c] = kTextColours[i][c];
    }
}

void closeWindows() {
    gAdapter.windows[0] = BankWindow{};
    gAdapter.windows[1] = BankWindow{};
    gAdapter.granularity = gAdapter.windowSize = 0;
}

void beginModeSet(uint16_t mode) {
    gAdapter.mode = mode;
    loadDefaultDac();
}

}  // namespace

Adapter& adapter() { return gAdapter; }

void resetAdapter(const VideoCard& card) {
    const uint64_t version = gAdapter.version;  // counts on, so no earlier look seems current
    gAdapter = Adapter{};
    gAdapter.version = version + 1;
    gAdapter.card = &card;
    gAdapter.vram.assign(size_t(card.memoryKb) * 1024, 0);
    setTextMode();
}

void setTextMode() {
    flushWindows();
    closeWindows();
    beginModeSet(3);
    gAdapter.text = true;
    gAdapter.width = 80;
    gAdapter.height = 25;
    gAdapter.bitsPerPixel = 0;
    uint8_t* text = physical(kTextScreen);
    for (uint32_t i = 0; i < kTextMemory; i += 2) {
        text[i] = ' ';
        text[i + 1] = 0x07;
    }
    gAdapter.cursorRow = gAdapter.cursorColumn = 0;
}

void setGraphicsMode(uint16_t mode, int width, int height, int bitsPerPixel, bool clear) {
    flushWindows();
    beginModeSet(mode);
    gAdapter.text = false;
    gAdapter.graphicsSeen = true;
    gAdapter.width = width;
    gAdapter.height = height;
    gAdapter.bitsPerPixel = bitsPerPixel;
    if (clear) std::fill(gAdapter.vram.begin(), gAdapter.vram.end(), 0);
    const VideoCard& card = *gAdapter.card;
    if (mode < kFirstVbeMode) {
        // VGA mode 13h: one fixed read/write window at A000h over the start of video RAM.
        gAdapter.windows[0] = BankWindow{uint16_t(kVgaWindow / 16), kWindowReadWrite, 0};
        gAdapter.windows[1] = BankWindow{};
        gAdapter.granularity = gAdapter.windowSize = 0x10000;
    } else {
        gAdapter.windows[0] = BankWindow{card.windowASegment, card.windowAAttributes, 0};
        gAdapter.windows[1] = BankWindow{card.windowBSegment, card.windowBAttributes, 0};
        gAdapter.granularity = uint32_t(card.granularityKb) * 1024;
        gAdapter.windowSize = uint32_t(card.windowSizeKb) * 1024;
    }
    loadWindow(0);
    loadWindow(1);
}

// A bank past the end of video RAM has no bytes behind it (span 0); its start is then not even
// formed as a pointer into video RAM. Only windows whose bytes differ from video RAM count as a
// change, so that an unchanged frame, or looking at the display, leaves the version as it was.
void flushWindows() {
    for (const BankWindow& window : gAdapter.windows) {
        uint32_t span = windowSpan(window);
        if (!writable(window) || span == 0) continue;
        uint8_t* behind = gAdapter.vram.data() + windowStart(window);
        if (std::memcmp(behind, windowMemory(window), span) == 0) continue;
        std::memcpy(behind, windowMemory(window), span);
        ++gAdapter.version;
    }
}

void dacChanged() {
    ++gAdapter.version;
    gAdapter.dacStale = true;
}

void loadWindow(int index) {
    const BankWindow& window = gAdapter.windows[index];
    if ((window.attributes & kWindowPresent) == 0) return;
    uint32_t span = windowSpan(window);
    uint8_t* memory = windowMemory(window);
    if (span > 0) std::memcpy(memory, gAdapter.vram.data() + windowStart(window), span);
    std::memset(memory + span, 0, gAdapter.windowSize - span);
}

namespace {

void buildColours() {
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) gAdapter.colours[i][c] = widened(gAdapter.dac.entries[i][c]);
        gAdapter.colours[i][3] = 255;  // opaque, for the RGBA readout
    }
    gAdapter.dacStale = false;
}

}  // namespace

const Picture& displayedPicture() {
    Picture& picture = gAdapter.shown;
    if (gAdapter.text) {
        picture.width = picture.height = 0;
        picture.rgb.clear();
        return picture;
    }
    flushWindows();
    if (gAdapter.shownVersion == gAdapter.version && picture.width == gAdapter.width &&
        picture.height == gAdapter.height) {
        return picture;
    }
    gAdapter.shownVersion = gAdapter.version;
    picture.width = gAdapter.width;
    picture.height = gAdapter.height;
    const size_t pixels = size_t(picture.width) * size_t(picture.height);
    const size_t shown = gAdapter.bitsPerPixel == 8 ? std::min(pixels, gAdapter.vram.size()) : 0;
    if (shown == pixels) {
        picture.rgb.resize(pixels * 3);  // every byte is written below
    } else {
        picture.rgb.assign(pixels * 3, 0);  // black where video RAM shows nothing
    }
    if (shown == 0) return picture;
    if (gAdapter.dacStale) buildColours();
    const uint8_t* index = gAdapter.vram.data();
    uint8_t* out = picture.rgb.data();
    // Four bytes per pixel, three of them kept: the fourth is the next pixel's first.
    for (size_t i = 0; i + 1 < shown; ++i) std::memcpy(out + i * 3, gAdapter.colours[index[i]].data(), 4);
    std::memcpy(out + (shown - 1) * 3, gAdapter.colours[index[shown - 1]].data(), 3);
    return picture;
}

IndexedDisplay displayedIndices() {
    IndexedDisplay display;
    if (gAdapter.text) return display;
    flushWindows();
    if (gAdapter.dacStale) buildColours();
    display.width = gAdapter.width;
    display.height = gAdapter.height;
    const size_t pixels = size_t(display.width) * size_t(display.height);
    display.count = gAdapter.bitsPerPixel == 8 ? std::min(pixels, gAdapter.vram.size()) : 0;
    display.pixels = gAdapter.vram.data();
    display.colours = &gAdapter.colours;
    display.version = gAdapter.version;
    return display;
}

bool displayedRgba(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (gAdapter.text) return false;
    flushWindows();
    width = gAdapter.width;
    height = gAdapter.height;
    constexpr uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
    if (gAdapter.dacStale) buildColours();
    size_t pixels = size_t(width) * size_t(height);
    rgba.resize(pixels * 4);
    size_t shown = gAdapter.bitsPerPixel == 8 ? std::min(pixels, gAdapter.vram.size()) : 0;
    uint8_t* out = rgba.data();
    for (size_t i = 0; i < shown; ++i) std::memcpy(out + 4 * i, gAdapter.colours[gAdapter.vram[i]].data(), 4);
    for (size_t i = shown; i < pixels; ++i) std::memcpy(out + 4 * i, kOpaqueBlack, 4);
    return true;
}

std::array<uint8_t, 3> dacEntry(int index) { return gAdapter.dac.entries[uint8_t(index)]; }

bool inTextMode() { return gAdapter.text; }
bool graphicsModeSeen() { return gAdapter.graphicsSeen; }

void cursorPosition(int& row, int& column) {
    row = gAdapter.cursorRow;
    column = gAdapter.cursorColumn;
}

}  // namespace pc
