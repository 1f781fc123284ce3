#pragma once
// The machine as a whole, for the host and for tests (the demo never calls these): power it up
// in a known state on a chosen card, feed it keys, and look at what its display shows.
//
// Typical test use, all in virtual time on the calling thread:
//     pc::MachineConfig config;
//     config.card = pc::findCard("gran4k");
//     pc::resetMachine(config);
//     ... drive the machine through dpmi.h / ports.h / dos.h ...
//     pc::Picture shown = pc::displayedPicture();
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace pc {

struct VideoCard;

constexpr uint32_t kHundredthsPerDay = 24u * 60 * 60 * 100;
constexpr uint32_t kDefaultTimeOfDay = 12u * 60 * 60 * 100;  // 12:00:00.00 for headless runs

struct MachineConfig {
    const VideoCard* card = nullptr;   // null: the "default" card
    bool virtualTime = true;           // false: real time
    bool refreshThread = true;         // real time: a timer thread runs the refresh handler; false:
                                       // the main flow runs it at its polls and waits (no threads)
    int presentCost = 1;               // refreshes one present costs in virtual time
    uint32_t startTimeOfDay = kDefaultTimeOfDay;  // DOS time at power-on, hundredths since midnight
    uint32_t dataSegmentBase = 0;      // base of the program's flat data segment
    bool segmentBaseFails = false;     // DPMI 0006h fails for every selector
};

// Power-on state: memory cleared, text mode 3 with the cursor at 0,0, DAC loaded with the
// default text colours, no DOS blocks, clock at 0, key queue and key script empty, refresh
// timer stopped. Host hooks and the audio capture path are kept.
void resetMachine(const MachineConfig& config);

const VideoCard& currentCard();

// ---- what the host plugs in --------------------------------------------------------------

struct HostHooks {
    void (*pollEvents)() = nullptr;           // real time, main thread, on every poll
    void (*presented)() = nullptr;            // a frame was presented (windows already flushed)
    void (*refreshed)(uint64_t index) = nullptr;  // virtual time crossed refresh `index`
    void (*sleep)(uint32_t microseconds) = nullptr;  // real time, main thread: how a wait passes
                                                     // (null: the thread sleeps)
};
void setHostHooks(const HostHooks& hooks);

// What pc::audioCapturePath() returns; empty = null. `fd`, when not -1, is that file already
// open for writing (the host opened it when it checked the path): the kit writes through a copy
// of it and the path only names it in messages.
void setAudioCapturePath(const char* path, int fd = -1);

// Refresh index of the audio listener's first call, or UINT64_MAX while it has not run.
uint64_t audioStartRefresh();

// ---- keyboard ----------------------------------------------------------------------------

// A key as the DOS queue gives it: a character code 0..255, or kExtendedKey | scan code for a
// key without one (read as 0, then the scan code).
constexpr int kExtendedKey = 0x100;

// Queues a key now (the BIOS buffer holds 15; more are dropped as on the real machine).
void pushKey(int key);

// Queues `key` once the clock reaches `atSample`. Keys are delivered in time order.
void scheduleKey(uint64_t atSample, int key);

// ---- display -----------------------------------------------------------------------------

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3 bytes, rows top to bottom
};

// The picture the display shows now: in an 8-bit graphics mode the video RAM through the DAC
// (6-bit components widened to 8 bits); black in 15/16-bit modes; empty (0 x 0) in text mode.
// One picture kept by the adapter, valid until the next call; it is remade only when video RAM,
// the DAC or the mode may have changed since.
const Picture& displayedPicture();

// The same picture as R, G, B, A bytes (alpha 255) in `rgba`, for a host that hands it on as it
// is; false, with nothing written, in text mode.
bool displayedRgba(std::vector<uint8_t>& rgba, int& width, int& height);

// The same picture as video RAM holds it, for a host that turns indices into colours itself:
// `count` indices from `pixels` (fewer than width x height where video RAM ends, none outside
// 8-bit modes: the rest shows black) through `colours` (R, G, B, 255, as displayedPicture widens
// them). Valid until the machine next runs. `version` is new whenever what the display shows
// may have changed since the last look; 0 x 0 in text mode.
struct IndexedDisplay {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    size_t count = 0;
    const std::array<std::array<uint8_t, 4>, 256>* colours = nullptr;
    uint64_t version = 0;
};
IndexedDisplay displayedIndices();

std::array<uint8_t, 3> dacEntry(int index);  // 6-bit components

bool inTextMode();
bool graphicsModeSeen();        // a graphics mode was set since power-on
void cursorPosition(int& row, int& column);

}  // namespace pc
