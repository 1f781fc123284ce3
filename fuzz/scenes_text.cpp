// Arbitrary text as the greetings and as the credits: the hall's greeting slots fed frame by
// frame until the file is through and the slots are empty, and the credits read page by page,
// every line rendered in a small font that has a glyph for every code.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_file.h"
#include "gfx2d/font.h"
#include "pack/pack_file.h"
#include "records/screen.h"
#include "scenes/end_screens.h"
#include "scenes/hall_greetings.h"

namespace {

void makeFont() {
    for (int c = 1; c < 256; c++) {
        font.glyphWidth[c] = 1 + c % 3;
        font.glyphPixels[c] = std::make_unique<uint8_t[]>(size_t(font.glyphWidth[c]) * 2);
    }
    font.glyphHeight = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool fontMade = (makeFont(), true);
    (void)fontMade;
    std::string path = writeFuzzFile(".txt", data, size);

    std::vector<uint8_t> buffer(320 * 200);
    Screen screen{};
    screen.width = 320;
    screen.height = 200;
    screen.buffer = buffer.data();
    screen.frameRate = 70;
    {
        HallGreetings greetings(path.c_str());
        // Each frame a second apart takes at most one line per slot; a line ends by 79 bytes
        // at the latest, and three more seconds empty the slots.
        uint32_t frames = uint32_t(size) + 8;
        for (uint32_t i = 1; i <= frames; i++) greetings.frame(screen, i * 70);
        if (greetings.file) __builtin_trap();
        for (const GreetingSlot& slot : greetings.slots)
            if (slot.bitmap) __builtin_trap();
    }

    PackFile* file = ZPfopen(path.c_str(), "r");
    char lines[kCreditsLines][kCreditsLineBytes];
    for (size_t pages = 0; file; pages++) {
        if (pages > size + 1) __builtin_trap();  // every page takes a line or ends the file
        int count = readCreditsPage(file, lines);
        for (int i = 0; i < count; i++) {
            int w, h;
            renderText(lines[i], w, h);
        }
    }
    std::remove(path.c_str());
    return 0;
}
