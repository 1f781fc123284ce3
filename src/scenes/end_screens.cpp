#include "scenes/end_screens.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "gfx2d/font.h"
#include "gfx2d/palette.h"
#include "gfx2d/picture.h"
#include "gfx2d/text_overlay.h"
#include "pack/pack_file.h"
#include "shell/services/keyboard.h"
#include "shell/services/quit.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

// One pass of a picture's fades: in while elapsed is before `inUntil` seconds, out over the
// second after `outFrom` seconds; `level` is the level last uploaded.
void fadeStep(Screen& screen, const Palette& palette, Palette& work, int& level, uint32_t elapsed,
              uint32_t inUntil, uint32_t outFrom) {
    const uint32_t rate = uint32_t(screen.frameRate);
    if (level < 256 && elapsed < inUntil * rate) {
        level = fadeInLevel(elapsed, screen.frameRate);
        fadePalette(screen, palette, level, work);
    }
    if (level > 0 && elapsed > outFrom * rate) {
        level = fadeOutLevel(elapsed, outFrom * rate, screen.frameRate);
        fadePalette(screen, palette, level, work);
    }
}

// The closing picture: one second in, three held, one out. The loop neither draws, presents
// nor reads the keyboard; keys pressed now are seen by the credits' first poll.
void closingPicture(Screen& screen, Palette& work) {
    Picture picture;
    readPicture(pictureVariant(screen, "endscr.raw", "endscrs.raw"), picture);
    clearScreen(screen);
    presentScreen(screen);
    Palette palette;
    palette.load("endscr.bpl");
    placePicture(screen, picture);
    setSolidPalette(screen, work, 0);
    presentScreen(screen);

    const uint32_t rate = uint32_t(screen.frameRate);
    const int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 5 * rate;)
        fadeStep(screen, palette, work, level, elapsed, 2, 4);
    clearScreen(screen);
    presentScreen(screen);
}

// The lines of the page on screen, rendered once when the page turns.
struct CreditsPage {
    std::unique_ptr<uint8_t[]> bitmap[kCreditsLines];
    int width[kCreditsLines] = {};
    int height[kCreditsLines] = {};
    int count = 0;
    int totalHeight = 0;

    void clear() {
        for (int i = 0; i < count; i++) bitmap[i].reset();
        count = 0;
        totalHeight = 0;
    }
    void draw(Screen& screen, int strength) const {
        int top = (screen.height - totalHeight) / 2;
        for (int i = 0; i < count; i++) {
            drawTextBitmap((screen.width - width[i]) / 2, top, width[i], height[i], strength, bitmap[i].get(), screen);
            top += height[i];
        }
    }
};

void turnPage(PackFile*& file, CreditsPage& page) {
    page.clear();
    char lines[kCreditsLines][kCreditsLineBytes];
    int count = readCreditsPage(file, lines);
    for (int i = 0; i < count; i++) {
        page.bitmap[i] = renderText(lines[i], page.width[i], page.height[i]);
        page.totalHeight += page.height[i];
    }
    page.count = count;
}

// Brightness of a page shown for `shown` frames: up over its first second, held, down during
// its fifth. Negative once it has gone.
int pageStrength(uint32_t shown, uint32_t rate) {
    int strength = shown < 4 * rate ? int(shown * 31 / rate) : 31 - int((shown - 4 * rate) * 31 / rate);
    return strength > 31 ? 31 : strength;
}

void credits(Screen& screen, Palette& work) {
    Picture picture;
    readPicture(pictureVariant(screen, "credit.raw", "credits.raw"), picture);
    Palette palette;
    palette.load("credit.bpl");
    buildWhitenTable(palette);
    PackFile* file = ZPfopen("credits.txt", "r");
    CreditsPage page;
    uint32_t lastPage = 0;

    const uint32_t rate = uint32_t(screen.frameRate);
    const int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 57 * rate;) {
        if (sceneKeys()) quitDemo();  // Space ends the whole program here
        fadeStep(screen, palette, work, level, elapsed, 20, 55);
        clearScreen(screen);
        placePicture(screen, picture);
        uint32_t shown = elapsed - lastPage;
        int strength = pageStrength(shown, rate);
        if (strength >= 0) page.draw(screen, strength);
        if (shown > 5 * rate) {
            turnPage(file, page);
            lastPage = elapsed;
        }
        presentScreen(screen);
    }
    if (file) ZPfclose(file);
}

}  // namespace

int readCreditsPage(PackFile*& file, char (&lines)[kCreditsLines][kCreditsLineBytes]) {
    int count = 0;
    while (file && count < kCreditsLines) {
        if (!ZPfgets(lines[count], kCreditsLineBytes, file)) {
            ZPfclose(file);
            file = nullptr;
        } else if (std::strcmp(lines[count], "---\n") == 0) {
            break;
        } else {
            count++;
        }
    }
    return count;
}

void endScreensScene(Screen& screen) {
    Palette work(256);
    closingPicture(screen, work);
    credits(screen, work);
}
