/*
 * Scales a palette-indexed picture to the target's size and pixel format in one pass. pixelTable
 * turns the 256 colours into target pixels beforehand, so fillScaled needs only a lookup for each
 * pixel it computes. Source columns are worked out once for all rows, and an output row that falls
 * on the same source row as the one above is copied from it.
 */
#include "host/scaled_fill.h"

#include <SDL.h>

#include <bit>
#include <cstring>
#include <vector>

namespace pc {
namespace {

// One row through the table, eight indices a load (the first in the lowest byte).
static_assert(std::endian::native == std::endian::little);

// Reads exactly width indices; the second loop takes the up to seven left over.
void convertRow(const uint8_t* index, const PixelTable& table, uint32_t* row, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, index + x, 8);
        row[x] = table[eight & 0xFF];
        row[x + 1] = table[(eight >> 8) & 0xFF];
        row[x + 2] = table[(eight >> 16) & 0xFF];
        row[x + 3] = table[(eight >> 24) & 0xFF];
        row[x + 4] = table[(eight >> 32) & 0xFF];
        row[x + 5] = table[(eight >> 40) & 0xFF];
        row[x + 6] = table[(eight >> 48) & 0xFF];
        row[x + 7] = table[eight >> 56];
    }
    for (; x < width; ++x) row[x] = table[index[x]];
}

}  // namespace

// display.colours must not be null; the fourth byte of each entry is not used.
PixelTable pixelTable(const IndexedDisplay& display, const SDL_PixelFormat* format) {
    PixelTable table;
    for (int i = 0; i < 256; ++i) {
        const std::array<uint8_t, 4>& c = (*display.colours)[i];
        table[i] = SDL_MapRGB(format, c[0], c[1], c[2]);
    }
    return table;
}

void fillScaled(const IndexedDisplay& display, const PixelTable& table, uint32_t black, void* target, int pitch,
                int width, int height) {
    if (width <= 0 || height <= 0) return;
    auto* out = static_cast<uint8_t*>(target);
    const size_t sourceWidth = size_t(display.width);
    std::vector<uint32_t> columns(static_cast<size_t>(width));
    // From 320 to 640 this gives 0, 0, 1, 1 and so on up to 319; x stays below width, so no column
    // reaches sourceWidth.
    for (int x = 0; x < width; ++x) columns[x] = uint32_t(uint64_t(x) * sourceWidth / uint64_t(width));
    const bool sameWidth = size_t(width) == sourceWidth;
    // No source row has this number, so the first output row is computed, not copied.
    size_t lastSourceRow = SIZE_MAX;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + size_t(y) * pitch);
        const size_t sourceRow = size_t(uint64_t(y) * uint64_t(display.height) / uint64_t(height));
        if (sourceRow == lastSourceRow) {
            std::memcpy(row, out + size_t(y - 1) * pitch, size_t(width) * 4);
            continue;
        }
        lastSourceRow = sourceRow;
        const size_t start = sourceRow * sourceWidth;
        if (start + sourceWidth <= display.count) {
            const uint8_t* index = display.pixels + start;
            if (sameWidth) {
                convertRow(index, table, row, width);
            } else {
                for (int x = 0; x < width; ++x) row[x] = table[index[columns[x]]];
            }
        } else {  // video RAM ends within this row, or shows nothing at all
            for (int x = 0; x < width; ++x) {
                // With 320 columns and 63800 indices, row 199 starts at 63680: columns 0 to 119
                // have an index and the rest turn black.
                const size_t at = start + columns[x];
                row[x] = at < display.count ? table[display.pixels[at]] : black;
            }
        }
    }
}

}  // namespace pc
