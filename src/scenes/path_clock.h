#pragma once
// Paths run on the frame counter: `elapsed` refreshes into a flight are elapsed / rate seconds of
// its path, and the flight lasts while elapsed stays below the path's last key in refreshes, the
// float product of its time and the rate, compared in floating point.
#include <cstdint>

#include "engine/path.h"

inline float pathSeconds(uint32_t elapsed, uint32_t rate) { return float(elapsed) / float(rate); }

// A path without keys ends at 0: its flight has no frame.
inline bool beforePathEnd(uint32_t elapsed, const Path& path, uint32_t rate) {
    return double(elapsed) < double(path.endTime() * float(rate));
}
