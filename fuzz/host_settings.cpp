// Arbitrary bytes as the host's environment: NUL-separated values for the VANTORIN_* names in
// turn (and the display names the automatic choice looks at). A read that succeeds holds only
// values its ranges allow.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "host/settings.h"
#include "platform/clock.h"

namespace {

constexpr const char* kNames[] = {"VANTORIN_HOST",  "VANTORIN_KEYS", "VANTORIN_FRAMES",  "VANTORIN_FRAMES_EVERY",
                                  "VANTORIN_CARD",  "VANTORIN_SPEED", "VANTORIN_TIME",   "VANTORIN_WAV",
                                  "VANTORIN_CAPTURE", "DISPLAY",      "WAYLAND_DISPLAY"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    for (const char* name : kNames) {
        if (p >= end) break;
        const char* stop = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)));
        if (!stop) stop = end;
        values[name] = std::string(p, stop);
        p = stop + 1;
    }
    pc::Environment environment = [&](const char* name) -> const char* {
        auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
    pc::HostSettings settings;
    std::string error;
    if (!pc::readSettings(environment, settings, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (settings.speed < 1 || settings.speed > 1000) __builtin_trap();
    if (settings.framesEvery < 1 || settings.framesEvery > 1000000) __builtin_trap();
    if (settings.timeOfDay && *settings.timeOfDay >= 24u * 3600 * 100) __builtin_trap();
    for (const pc::KeyPress& key : settings.keys)
        if (key.key < 0 || key.atSample > uint64_t(1e6) * pc::kSampleRate) __builtin_trap();
    return 0;
}
