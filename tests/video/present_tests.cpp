// What reaches video memory and the DAC: the VGA copy, the banked VESA copy, palette uploads,
// and the return to text mode with the closing screen.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx2d/palette.h"
#include "platform/memory.h"
#include "support/temp_dir.h"
#include "support/vga_program.h"
#include "video_fixture.h"

namespace {

using videotest::Display;
using videotest::powerUp;
using videotest::request;

// Fills the back buffer with a pattern that differs from one 4 KB piece to the next.
void fillPattern(Screen& s) {
    // Steps of 7 alone repeat every 256 bytes, so all 4096-byte pieces would look alike. The
    // second term sets them apart: byte 0 is 0, while byte 4096 is 28672 + 1, which is 1 modulo
    // 256. A bank copied to the wrong place therefore shows.
    for (int i = 0; i < s.width * s.height; i++) s.buffer[i] = uint8_t(i * 7 + i / 4093);
}

TEST_F(Display, PresentLandsEveryPixel) {
    struct Case {
        const char* card;
        int videoRequest;
    };
    // 4 KB banks with a frame that ends inside a window: 800x600 is 7 whole windows and a part.
    pc::VideoCard gran4k800 = *pc::findCard("gran4k");
    // The frame has 480000 bytes: 7 * 65536 = 458752, and 21248 are left for the last window.
    gran4k800.modes = {{0x103, 800, 600, 8}};
    const Case cases[] = {{"default", 0}, {"default", 2}, {"gran4k", 2}, {"winb", 2},
                          {"equalarea", 2}, {"svga800", 2}, {"gran4k800", 2}};
    for (const Case& c : cases) {
        // The fixture resets the screen once per test, so each further case has to free the last
        // buffer and zero the fields itself.
        videotest::resetScreen();
        powerUp(std::string(c.card) == "gran4k800" ? &gran4k800 : pc::findCard(c.card));
        initDisplay(request(c.videoRequest));
        test::uploadIdentityDac();
        fillPattern(screen);
        presentScreen(screen);
        pc::Picture shown = pc::displayedPicture();
        // These stop the test on a mismatch, because the loops below index the picture by the
        // screen's size.
        ASSERT_EQ(shown.width, screen.width) << c.card;
        ASSERT_EQ(shown.height, screen.height) << c.card;
        int wrong = 0;
        for (int y = 0; y < screen.height; y++)
            for (int x = 0; x < screen.width; x++)
                wrong += test::identityIndex(shown, x, y) != screen.buffer[y * screen.width + x];
        EXPECT_EQ(wrong, 0) << c.card << " request " << c.videoRequest;
    }
}

TEST_F(Display, ClearScreenZeroesTheBuffer) {
    powerUp(pc::findCard("default"));
    initDisplay(request(2));
    fillPattern(screen);
    clearScreen(screen);
    std::vector<uint8_t> zero(size_t(screen.width) * screen.height, 0);
    EXPECT_EQ(std::memcmp(screen.buffer, zero.data(), zero.size()), 0);
}

TEST_F(Display, PaletteUploadTouchesOnlyItsEntries) {
    powerUp(pc::findCard("default"));
    initDisplay(request(0));
    uint8_t grey[256][3];
    // The grey ramp is loaded anew for each count, so nothing from the round before can pass for
    // an upload. An uploaded entry always differs from it in red: 63 - i / 4 never equals i / 4,
    // as 63 is odd.
    for (int i = 0; i < 256; i++) grey[i][0] = grey[i][1] = grey[i][2] = uint8_t(i / 4);
    for (int count : {0, 1, 10, 256}) {
        test::uploadDac(grey, 256);
        Palette p(count);
        for (int i = 0; i < count; i++) *p.entry(i) = {uint8_t(255 - i), uint8_t(i), uint8_t(0x83)};
        setPalette(screen, p);
        for (int i = 0; i < 256; i++) {
            std::array<uint8_t, 3> dac = pc::dacEntry(i);
            std::array<uint8_t, 3> expected = i < count ? std::array<uint8_t, 3>{uint8_t((255 - i) >> 2), uint8_t(i >> 2), 0x20}
                                                        : std::array<uint8_t, 3>{grey[i][0], grey[i][1], grey[i][2]};
            ASSERT_EQ(dac, expected) << "count " << count << " entry " << i;
        }
    }
}

// "info.bin" is opened by plain name: each test runs in a folder of its own.
class CloseDisplay : public Display {
private:
    // Members are built in the order they are declared, so the folder must stand before the member
    // that takes its path.
    test::TempDir dir_;
    test::CurrentDir inside_{dir_.path()};
};

TEST_F(CloseDisplay, InfoScreenAndCursor) {
    std::vector<uint8_t> info(4000);
    // The 4000 bytes are 80 x 25 cells of a character and its attribute. The letters repeat every
    // 26 cells and a row has 80, so the second row starts with C and a shift by one row would be
    // caught.
    for (size_t i = 0; i < info.size(); i++) info[i] = i % 2 ? 0x1E : uint8_t('A' + i / 2 % 26);
    std::FILE* f = std::fopen("info.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(info.data(), 1, info.size(), f);
    // Closing flushes the data, which must be on disk before closeDisplay looks for the file.
    std::fclose(f);

    powerUp(pc::findCard("default"));
    initDisplay(request(2));
    closeDisplay();
    EXPECT_EQ(screen.buffer, nullptr);
    EXPECT_TRUE(pc::inTextMode());
    EXPECT_EQ(std::memcmp(pc::physical(0xB8000), info.data(), info.size()), 0);
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 22);
    EXPECT_EQ(column, 0);
}

TEST_F(CloseDisplay, WithoutInfoFileTheScreenStaysEmpty) {
    powerUp(pc::findCard("default"));
    initDisplay(request(0));
    closeDisplay();
    EXPECT_TRUE(pc::inTextMode());
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    const uint8_t* text = pc::physical(0xB8000);
    int written = 0;
    // Only the even bytes are characters. The attributes between them may hold any colour on an
    // empty screen.
    for (int i = 0; i < 4000; i += 2) written += text[i] != ' ' && text[i] != 0;
    EXPECT_EQ(written, 0);
}

}  // namespace
