#pragma once
// Fading: a working palette holds the picture palette scaled to a level.
#include <cstdint>

struct Palette;

// Every component of `work` becomes source component x level >> 8 (level 0 black .. 256 full).
// Works on the first min(source, work) entries.
void scalePalette(const Palette& source, int level, Palette& work);

// The fade from white: every component of `work` becomes 255 - (255 - source component) x
// level / 100 (level 0 white .. 100 full). Works on the first min(source, work) entries.
void whitenPalette(const Palette& source, int level, Palette& work);

// Every component of every entry of `palette` becomes `value` (0 black, 255 white: the flashes).
void fillPalette(Palette& palette, uint8_t value);
