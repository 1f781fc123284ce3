// Arbitrary bytes as a ".bpl" palette: load and nearest searches. (The text whitening table is
// 8,192 such searches and too slow for fuzzing; the entry cap bounds it.)
#include <cstdint>
#include <cstdio>

#include "fuzz_file.h"
#include "gfx2d/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".bpl", data, size);
    Palette palette;
    palette.load(path.c_str());
    std::remove(path.c_str());
    int n = palette.size();
    if (n < 0 || n > Palette::kMaxEntries) __builtin_trap();
    for (RGB colour : {RGB{0, 0, 0}, RGB{255, 255, 255}, RGB{200, 10, 90}, RGB{255, 255, 0}})
        if (int i = palette.nearest(colour); i < 0 || (n > 0 && i >= n)) __builtin_trap();
    return 0;
}
