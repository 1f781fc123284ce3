/*
 * Computes faded palettes entry by entry from an unchanged source, so rounding does not build up
 * from one level to the next.
 */
#include "gfx2d/palette_fade.h"

#include "gfx2d/palette.h"

void scalePalette(const Palette& source, int level, Palette& work) {
    int n = source.size() < work.size() ? source.size() : work.size();
    for (int i = 0; i < n; i++) {
        const RGB& from = *source.entry(i);
        RGB& to = *work.entry(i);
        // At level 128 a component of 200 becomes 25600 >> 8 = 100; 256 returns it exactly.
        to.r = uint8_t(from.r * level >> 8);
        to.g = uint8_t(from.g * level >> 8);
        to.b = uint8_t(from.b * level >> 8);
    }
}

void whitenPalette(const Palette& source, int level, Palette& work) {
    int n = source.size() < work.size() ? source.size() : work.size();
    for (int i = 0; i < n; i++) {
        const RGB& from = *source.entry(i);
        RGB& to = *work.entry(i);
        // Scales the distance to white: 55 at level 50 gives 255 - 100 = 155.
        to.r = uint8_t(255 - (255 - from.r) * level / 100);
        to.g = uint8_t(255 - (255 - from.g) * level / 100);
        to.b = uint8_t(255 - (255 - from.b) * level / 100);
    }
}

void fillPalette(Palette& palette, uint8_t value) {
    for (int i = 0; i < palette.size(); i++) *palette.entry(i) = {value, value, value};
}
