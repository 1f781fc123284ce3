#pragma once
// The display's indices enlarged into a 32-bit picture in one pass, for the window.
#include <array>
#include <cstdint>

#include "platform/machine.h"

struct SDL_PixelFormat;

namespace pc {

// Pixel values of the target's format for each of the 256 indices.
using PixelTable = std::array<uint32_t, 256>;

// The display's colours in `format`, a 32-bit one.
PixelTable pixelTable(const IndexedDisplay& display, const SDL_PixelFormat* format);

// Fills `width` x `height` pixels at `target`, rows `pitch` bytes apart: each takes the display
// pixel under its top-left corner (nearest neighbour, so whole factors repeat pixels exactly)
// through `table`, and `black` where the display has no index.
void fillScaled(const IndexedDisplay& display, const PixelTable& table, uint32_t black, void* target, int pitch,
                int width, int height);

}  // namespace pc
