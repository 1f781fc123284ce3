// The capture's 4:2:0 frames: BT.601 limited range, small modes doubled so that each chroma sample
// is one demo pixel, larger modes sharing a block's average chroma, black where nothing shows.
#include "host/yuv_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Colours = std::array<std::array<uint8_t, 4>, 256>;

// Plain ints, so that a failed check prints numbers; uint8_t would print as characters.
struct Yuv {
    int y, u, v;
};

// The planes' samples of a frame, by encoded position.
struct Planes {
    // Only a reference: the frame must outlive this view, and a later show() is seen through it.
    const pc::YuvFrame& frame;
    int luma(int x, int y) const { return frame.planes()[size_t(y) * frame.width() + x]; }
    // Plane 0 is U, plane 1 is V. They follow the luma without padding, each half as wide and half
    // as high. At 640x480 the luma takes 307200 bytes and each chroma plane 76800, so V starts at
    // 384000.
    int chroma(int plane, int x, int y) const {
        const size_t lumaSize = size_t(frame.width()) * frame.height();
        const size_t chromaSize = lumaSize / 4;
        return frame.planes()[lumaSize + plane * chromaSize + size_t(y) * (frame.width() / 2) + x];
    }
    // Halving both coordinates gives the four pixels of a 2x2 block the same chroma sample.
    Yuv at(int x, int y) const { return {luma(x, y), chroma(0, x / 2, y / 2), chroma(1, x / 2, y / 2)}; }
};

// Index 0 black, 1 white, 2 red, 3 blue, 4 green, as the DAC widens them; the rest grey.
Colours testColours() {
    // Entries are red, green, blue and a fourth byte of 255. The grey ramp fills the whole table
    // first, then the five named colours replace its start.
    Colours colours{};
    for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 255};
    colours[0] = {0, 0, 0, 255};
    colours[1] = {255, 255, 255, 255};
    colours[2] = {255, 0, 0, 255};
    colours[3] = {0, 0, 255, 255};
    colours[4] = {0, 255, 0, 255};
    return colours;
}

// The BT.601 limited-range values of those colours.
constexpr Yuv kBlack{16, 128, 128}, kWhite{235, 128, 128}, kRed{81, 90, 240}, kBlue{41, 240, 110},
    kGreen{145, 54, 34};
// Indexed by pixel value, so the order must match entries 0 to 4 of testColours().
constexpr Yuv kReference[] = {kBlack, kWhite, kRed, kBlue, kGreen};

// Keeps pointers to the caller's pixels and colours, so both must outlive the result. The count
// covers the whole vector; a test that wants fewer indices lowers it afterwards.
pc::IndexedDisplay display(int width, int height, const std::vector<uint8_t>& pixels, const Colours& colours) {
    pc::IndexedDisplay d;
    d.width = width;
    d.height = height;
    d.pixels = pixels.data();
    d.count = pixels.size();
    d.colours = &colours;
    return d;
}

void expectYuv(const Yuv& got, const Yuv& want, const char* where) {
    EXPECT_EQ(got.y, want.y) << where;
    EXPECT_EQ(got.u, want.u) << where;
    EXPECT_EQ(got.v, want.v) << where;
}

TEST(YuvFrame, SizesDoubleBelowSixHundredFortyAndForOddSizes) {
    struct Case {
        int width, height, encodedWidth, encodedHeight;
    };
    // 4:2:0 needs even sizes, so one odd side is enough to double both: 641x480 becomes 1282x960.
    for (const Case& c : {Case{320, 200, 640, 400}, Case{640, 400, 640, 400}, Case{640, 480, 640, 480},
                          Case{800, 600, 800, 600}, Case{1024, 768, 1024, 768}, Case{641, 480, 1282, 960},
                          Case{800, 601, 1600, 1202}}) {
        pc::YuvFrame frame(c.width, c.height);
        EXPECT_EQ(frame.width(), c.encodedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(frame.height(), c.encodedHeight) << c.width << "x" << c.height;
        // One luma byte a pixel plus two quarter-size planes: 640x400 takes 256000 * 3 / 2 =
        // 384000 bytes.
        EXPECT_EQ(frame.planes().size(), size_t(c.encodedWidth) * c.encodedHeight * 3 / 2);
        Planes planes{frame};
        // Black is 16, 128, 128, so a buffer merely filled with zeros would fail here.
        expectYuv(planes.at(c.encodedWidth - 1, c.encodedHeight - 1), kBlack, "a new frame is black");
    }
}

TEST(YuvFrame, DoubledModesGiveEachPixelABlockAndAChromaSampleOfItsOwn) {
    const Colours colours = testColours();
    const int width = 320, height = 200;
    std::vector<uint8_t> pixels(size_t(width) * height);
    // Neighbours always differ, so a sample taken from the wrong pixel shows up. A step right adds
    // 7, which is 2 modulo 5. A step down adds 320 * 7, which is 0 modulo 5, so the i / width term
    // supplies the difference of 1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7 + i / width) % 5);
    pc::YuvFrame frame(width, height);
    frame.show(display(width, height, pixels, colours));
    Planes planes{frame};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Yuv& want = kReference[pixels[size_t(y) * width + x]];
            for (int corner = 0; corner < 4; ++corner) {
                // Corners 0 to 3 are top left, top right, bottom left and bottom right of the
                // doubled pixel.
                const Yuv got = planes.at(2 * x + corner % 2, 2 * y + corner / 2);
                if (got.y != want.y || got.u != want.u || got.v != want.v) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " corner " << corner << ": " << got.y << " "
                                  << got.u << " " << got.v;
                    // Stops at the first mismatch; a systematic error could otherwise report
                    // 256000 of them.
                    return;
                }
            }
        }
    }
}

TEST(YuvFrame, LargerModesKeepEachPixelsLumaAndAverageABlocksChroma) {
    const Colours colours = testColours();
    const int width = 640, height = 480;
    std::vector<uint8_t> pixels(size_t(width) * height, 0);
    // The top left block: white, red / blue, green. The next block: all red.
    pixels[0] = 1;
    pixels[1] = 2;
    pixels[width] = 3;
    pixels[width + 1] = 4;
    for (int i : {2, 3, width + 2, width + 3}) pixels[size_t(i)] = 2;
    pc::YuvFrame frame(width, height);
    frame.show(display(width, height, pixels, colours));
    Planes planes{frame};
    EXPECT_EQ(planes.luma(0, 0), kWhite.y);
    EXPECT_EQ(planes.luma(1, 0), kRed.y);
    EXPECT_EQ(planes.luma(0, 1), kBlue.y);
    EXPECT_EQ(planes.luma(1, 1), kGreen.y);
    // Adding 2 before dividing by 4 rounds to nearest. For U that is (128 + 90 + 240 + 54 + 2) / 4
    // = 128.
    EXPECT_EQ(planes.chroma(0, 0, 0), (kWhite.u + kRed.u + kBlue.u + kGreen.u + 2) / 4);
    EXPECT_EQ(planes.chroma(1, 0, 0), (kWhite.v + kRed.v + kBlue.v + kGreen.v + 2) / 4);
    expectYuv(planes.at(2, 0), kRed, "a block of one colour keeps it");
    expectYuv(planes.at(3, 1), kRed, "a block of one colour keeps it");
    expectYuv(planes.at(width - 1, height - 1), kBlack, "the rest");
}

TEST(YuvFrame, BlackWhereTheDisplayShowsNothingOfTheModesSize) {
    const Colours colours = testColours();
    const int width = 320, height = 200;
    const std::vector<uint8_t> white(size_t(width) * height, 1);
    struct Case {
        const char* what;
        int width, height;
        size_t count;  // indices shown
        int firstBlack;  // first demo pixel shown black
    };
    // With 1000 indices the picture ends in row 3 at column 40, as 3 * 320 + 40 = 1000. The
    // 640x480 case has indices to show, but a display of another size than the frame's must still
    // come out black.
    for (const Case& c : {Case{"the whole picture", width, height, white.size(), width * height},
                          Case{"video RAM ends mid-row", width, height, 1000, 1000},
                          Case{"no 8-bit mode", width, height, 0, 0},
                          Case{"another mode", 640, 480, white.size(), 0},
                          Case{"text mode", 0, 0, 0, 0}}) {
        pc::YuvFrame frame(width, height);
        // A new frame is black already, so without this the checks could pass on samples that
        // show() never wrote.
        frame.show(display(width, height, white, colours));  // shown white first
        pc::IndexedDisplay d = display(c.width, c.height, white, colours);
        d.count = c.count;
        frame.show(d);
        Planes planes{frame};
        // The first and last pixels, and the two on either side of the 1000-index limit.
        for (int pixel : {0, 999, 1000, width * height - 1}) {
            const int x = pixel % width, y = pixel / width;
            expectYuv(planes.at(2 * x + 1, 2 * y + 1), pixel < c.firstBlack ? kWhite : kBlack, c.what);
        }
    }
}

// The pixels and the frame stay the same and only the palette entry changes, so colours converted
// once and kept between calls would leave the picture red.
TEST(YuvFrame, ThePaletteDecidesTheColoursEveryTime) {
    Colours colours = testColours();
    const std::vector<uint8_t> pixels(size_t(320) * 200, 2);
    pc::YuvFrame frame(320, 200);
    frame.show(display(320, 200, pixels, colours));
    expectYuv(Planes{frame}.at(5, 5), kRed, "before the fade");
    colours[2] = {0, 0, 0, 255};
    frame.show(display(320, 200, pixels, colours));
    expectYuv(Planes{frame}.at(5, 5), kBlack, "after the fade");
}

}  // namespace
