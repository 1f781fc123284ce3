#pragma once
// The host settings, read from the environment (the command line belongs to the program).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct VideoCard;
struct Picture;

enum class HostKind { window, headless };

struct KeyPress {
    uint64_t atSample;  // virtual time, samples at 44100 Hz
    int key;            // DOS key code, see keyByName
};

struct HostSettings {
    HostKind host = HostKind::headless;
    bool hostChosen = false;          // VANTORIN_HOST was given: no fallback to headless
    std::vector<KeyPress> keys;       // VANTORIN_KEYS
    std::string framesDir;            // VANTORIN_FRAMES, empty = no PNG frames
    int framesEvery = 1;              // VANTORIN_FRAMES_EVERY
    // Not from the environment, for tests: what every framesEvery-th present shows, and in
    // virtual time each refresh crossed.
    std::function<void(uint64_t present, const Picture& picture)> frameObserver;
    std::function<void(uint64_t refresh)> refreshObserver;
    const VideoCard* card = nullptr;  // VANTORIN_CARD, null = default
    int speed = 1;                    // VANTORIN_SPEED
    std::optional<uint32_t> timeOfDay;  // VANTORIN_TIME, hundredths since midnight
    std::string wavPath;              // VANTORIN_WAV
    std::string capturePath;          // VANTORIN_CAPTURE
};

// Environment access, getenv in the program; an empty value counts as unset.
using Environment = std::function<const char*(const char* name)>;

// Fills `settings`. On a bad value returns false with a one-line `error` naming the variable.
// Without VANTORIN_HOST the host is a window when DISPLAY or WAYLAND_DISPLAY is set and no
// capture is asked for, else headless.
bool readSettings(const Environment& environment, HostSettings& settings, std::string& error);

}  // namespace pc
