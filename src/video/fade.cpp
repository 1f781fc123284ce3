/*
 * Builds a palette in the caller's `work` and uploads it, so each call waits for a retrace.
 */
#include "video/fade.h"

#include "gfx2d/palette_fade.h"
#include "video/display.h"

void setSolidPalette(Screen& screen, Palette& work, uint8_t value) {
    fillPalette(work, value);
    setPalette(screen, work);
}

void fadePalette(Screen& screen, const Palette& source, int level, Palette& work) {
    scalePalette(source, level, work);
    setPalette(screen, work);
}
