#include "scenes/hall_greetings.h"

#include <cstring>

#include "gfx2d/font.h"
#include "gfx2d/text_overlay.h"
#include "pack/pack_file.h"
#include "records/screen.h"
#include "shell/services/random.h"

HallGreetings::HallGreetings(const char* fileName) : file(ZPfopen(fileName, "r")) {}

// Space can end the scene before the list is through.
HallGreetings::~HallGreetings() {
    if (file) ZPfclose(file);
}

int greetingStrength(uint32_t age, uint32_t rate) {
    if (age < 2 * rate) {
        uint32_t up = age * 31 / rate;
        return up > 31 ? 31 : int(up);
    }
    // Within the third second the fall stays above 0.
    if (age < 3 * rate) return 31 - int((age - 2 * rate) * 31 / rate);
    return -1;
}

namespace {

// A random position that keeps the bitmap on the screen; a bitmap too big for it goes to the
// edge instead of dividing by zero or less.
int placement(int room) {
    int r = demo::random();
    return room > 0 ? r % room : 0;
}

}  // namespace

void HallGreetings::frame(Screen& screen, uint32_t elapsed) {
    const uint32_t rate = uint32_t(screen.frameRate);
    for (GreetingSlot& slot : slots) {
        if (slot.bitmap) {
            int strength = greetingStrength(elapsed - slot.shownSince, rate);
            if (strength < 0) slot.bitmap.reset();
            else drawTextBitmap(slot.x, slot.y, slot.w, slot.h, strength, slot.bitmap.get(), screen);
        }
        if (slot.bitmap || elapsed - lastSpawn < rate || !file) continue;
        char line[kGreetingLineBytes];
        if (!ZPfgets(line, kGreetingLineBytes, file) || std::strcmp(line, "---\n") == 0) {
            ZPfclose(file);
            file = nullptr;
            continue;
        }
        // The line feed, or the last character of a piece; a line that starts with a NUL byte
        // reads as empty and has nothing to lose.
        if (size_t length = std::strlen(line)) line[length - 1] = 0;
        slot.bitmap = renderText(line, slot.w, slot.h);
        slot.shownSince = elapsed;
        slot.x = placement(screen.width - slot.w);
        slot.y = placement(screen.height - slot.h);
        lastSpawn = elapsed;
    }
}
