// Arbitrary bytes as the font sheet "font.raw" (with a grey ramp as "font.bpl"): cut at both
// screen widths, then every code rendered.
#include <cstdint>
#include <cstdio>

#include "fuzz_file.h"
#include "gfx2d/font.h"
#include "records/screen.h"

namespace {

void writeRamp() {
    FILE* f = std::fopen("font.bpl", "wb");
    if (!f) return;
    std::fputc(0, f);
    std::fputc(1, f);
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) std::fputc(i, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterFuzzFolder();
    static const bool ramp = (writeRamp(), true);
    (void)ramp;
    if (FILE* f = std::fopen("font.raw", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    char every[256];
    for (int c = 1; c < 256; c++) every[c - 1] = char(c);
    every[255] = 0;
    for (int width : {320, 640}) {
        Screen screen{};
        screen.width = width;
        loadFont(screen);
        int w, h;
        renderText(every, w, h);
        if (w < 0 || h < 0) __builtin_trap();
    }
    return 0;
}
