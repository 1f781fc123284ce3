#pragma once
// The palette fade every scene uses: the picture palette scaled to a level and uploaded, and the
// levels of the one-second fades the scenes time on the frame counter.
#include <cstdint>

struct Palette;
struct Screen;

// `work` = `source` x level >> 8 (level 0 black .. 256 full), then uploaded with setPalette.
void fadePalette(Screen& screen, const Palette& source, int level, Palette& work);

// Every component of `work` becomes `value` (0 black, 255 white), then uploaded: the start of a
// fade from black and the white flashes.
void setSolidPalette(Screen& screen, Palette& work, uint8_t value);

// elapsed x perSecond / frameRate, at most 256: black at frame 0, full colour one second later
// (two seconds at a perSecond of 128).
inline int fadeInLevel(uint32_t elapsed, int frameRate, uint32_t perSecond = 256) {
    uint32_t level = elapsed * perSecond / uint32_t(frameRate);
    return level > 256 ? 256 : int(level);
}

// 256 - (elapsed - from) x 256 / frameRate, at least 0: full colour at frame `from` (which
// elapsed has passed), black one second later.
inline int fadeOutLevel(uint32_t elapsed, uint32_t from, int frameRate) {
    int level = 256 - int((elapsed - from) * 256 / uint32_t(frameRate));
    return level < 0 ? 0 : level;
}

// The fade at the end of a path: 256 - (elapsed - from) x perSecond / frameRate in floating
// point, truncated, at least 0. Called once elapsed has passed `from` (frames); when the path is
// shorter than its fade, `from` lies before the start and the fade begins below full colour.
inline int pathFadeOutLevel(uint32_t elapsed, double from, double perSecond, uint32_t frameRate) {
    int level = int(256.0 - (double(elapsed) - from) * perSecond / frameRate);
    return level < 0 ? 0 : level;
}
