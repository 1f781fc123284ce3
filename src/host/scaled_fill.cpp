#include "host/scaled_fill.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace pc {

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
    for (int x = 0; x < width; ++x) columns[x] = uint32_t(uint64_t(x) * sourceWidth / uint64_t(width));
    const bool sameWidth = size_t(width) == sourceWidth;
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
                for (int x = 0; x < width; ++x) row[x] = table[index[x]];
            } else {
                for (int x = 0; x < width; ++x) row[x] = table[index[columns[x]]];
            }
        } else {  // video RAM ends within this row, or shows nothing at all
            for (int x = 0; x < width; ++x) {
                const size_t at = start + columns[x];
                row[x] = at < display.count ? table[display.pixels[at]] : black;
            }
        }
    }
}

}  // namespace pc
