#include "video/fade.h"

#include "gfx2d/palette_fade.h"
#include "video/display.h"

void fadePalette(Screen& screen, const Palette& source, int level, Palette& work) {
    scalePalette(source, level, work);
    setPalette(screen, work);
}
