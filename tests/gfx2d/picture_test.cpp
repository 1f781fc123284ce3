/*
 * Follows a picture from file bytes through readPicture to placePicture on a screen in memory. The
 * files hold width and height, two bytes each with the low byte first, and then the pixels row by
 * row. A file that is absent or too short for its header has to give size 0 x 0 and null pixels,
 * which placePicture must accept and draw nothing for. The variant and placement tests use no
 * files.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gfx2d/picture.h"
#include "gfx2d_fixture.h"
#include "support/address_space.h"

namespace {

using gfx2dtest::Bytes;
using gfx2dtest::rawBytes;
using gfx2dtest::TestScreen;
using gfx2dtest::writeFile;

class PictureRead : public gfx2dtest::InScratchDir {};

TEST_F(PictureRead, SizeAndPixelsRowMajor) {
    // A width of 300 needs both width bytes, and 300 * 7 is not a multiple of 256, so the second
    // row differs from the first and a wrong row offset shows.
    Bytes pixels(300 * 2);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 7);
    writeFile("p.raw", rawBytes(300, 2, pixels));
    Picture picture;
    readPicture("p.raw", picture);
    ASSERT_EQ(picture.width, 300);
    ASSERT_EQ(picture.height, 2);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(Bytes(picture.pixels.get(), picture.pixels.get() + 600), pixels);
}

TEST_F(PictureRead, MissingOrCutShortIsEmptyAndDrawsNothing) {
    writeFile("cut.raw", rawBytes(4, 4, Bytes(10, 1)));
    writeFile("header.raw", Bytes{4, 0, 4});
    writeFile("huge.raw", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});  // 65535 x 65535 announced
    for (const char* name : {"absent.raw", "cut.raw", "header.raw", "huge.raw"}) {
        Picture picture;
        readPicture(name, picture);
        EXPECT_EQ(picture.width, 0) << name;
        EXPECT_EQ(picture.height, 0) << name;
        EXPECT_EQ(picture.pixels, nullptr) << name;
        TestScreen t(8, 8, 3);
        placePicture(t.screen, picture);
        EXPECT_EQ(t.pixels, Bytes(64, 3)) << name;
    }
}

// A header larger than its file is found out before anything is allocated; one that the file
// holds reads as before, also with bytes to spare behind the pixels.
TEST_F(PictureRead, TheHeaderIsCheckedAgainstTheFileBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
    };
    // wide.raw is one byte short of its 131070 pixels; spare.raw holds 9 where 4 are needed.
    // none.raw has no pixels to miss, so its 0 x 7 size is kept and its pixel pointer is not null.
    const Case cases[] = {
        {"huge.raw", rawBytes(65535, 65535, Bytes(4096, 1)), 0, 0},
        {"wide.raw", rawBytes(65535, 2, Bytes(65535 * 2 - 1, 1)), 0, 0},
        {"exact.raw", rawBytes(300, 200, Bytes(300 * 200, 5)), 300, 200},
        {"spare.raw", rawBytes(2, 2, Bytes(9, 5)), 2, 2},
        {"none.raw", rawBytes(0, 7, Bytes{}), 0, 7},
    };
    for (const Case& c : cases) {
        writeFile(c.name, c.bytes);
        // 65535 x 65535 pixels would take about 4 GB, far past the 64 MB limit below, so a buffer
        // allocated before the size check is noticed.
        long before = test::peakAddressSpaceKb();
        Picture picture;
        readPicture(c.name, picture);
        long grown = test::peakAddressSpaceKb() - before;
        EXPECT_EQ(picture.width, c.width) << c.name;
        EXPECT_EQ(picture.height, c.height) << c.name;
        EXPECT_EQ(picture.pixels != nullptr, c.width > 0 || c.height > 0) << c.name;
        EXPECT_LT(grown, 64 * 1024) << c.name << ": " << grown << " KB more address space";
    }
}

TEST(PictureVariant, HighResolutionFromSixFortyByFourEighty) {
    struct Case {
        int width, height;
        const char* expected;
    };
    // Both dimensions must reach the limit: 640 x 400 and 600 x 480 each miss one and get the low
    // variant.
    const Case cases[] = {{320, 200, "low"}, {640, 480, "high"}, {800, 600, "high"}, {640, 400, "low"}, {600, 480, "low"}};
    for (const Case& c : cases) {
        TestScreen t(c.width, c.height);
        EXPECT_STREQ(pictureVariant(t.screen, "low", "high"), c.expected) << c.width << "x" << c.height;
    }
}

// A picture whose pixel value tells its column, row by row.
void fillPicture(Picture& picture, int width, int height) {
    picture.width = width;
    picture.height = height;
    picture.pixels = std::make_unique<uint8_t[]>(size_t(width) * height);
    // Values run from 1 to 250, never 0, so picture pixels stand out from a screen cleared to 0.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) picture.pixels[size_t(y) * width + x] = uint8_t(1 + (x + 3 * y) % 250);
}

TEST(PicturePlacement, CentredWithTruncatedOffsets) {
    struct Case {
        int screenWidth, screenHeight, width, height, top, left;
    };
    // Odd margins round down: (200 - 51) / 2 = 74 and (320 - 101) / 2 = 109.
    const Case cases[] = {
        {640, 480, 640, 480, 0, 0},
        {800, 600, 640, 480, 60, 80},
        {320, 200, 101, 51, 74, 109},
    };
    for (const Case& c : cases) {
        Picture picture;
        fillPicture(picture, c.width, c.height);
        TestScreen t(c.screenWidth, c.screenHeight, 0);
        placePicture(t.screen, picture);
        int mismatches = 0;
        for (int y = 0; y < c.screenHeight; y++)
            for (int x = 0; x < c.screenWidth; x++) {
                int px = x - c.left, py = y - c.top;
                bool inside = px >= 0 && py >= 0 && px < c.width && py < c.height;
                uint8_t expected = inside ? picture.pixels[size_t(py) * c.width + px] : 0;
                mismatches += t.at(x, y) != expected;
            }
        EXPECT_EQ(mismatches, 0) << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
    }
}

// A picture larger than the screen shows its centre; nothing lands outside the buffer.
TEST(PicturePlacement, OversizedPictureIsCutToTheScreen) {
    Picture picture;
    fillPicture(picture, 640, 480);
    TestScreen t(320, 200);
    placePicture(t.screen, picture);
    // The picture is cut by (640 - 320) / 2 = 160 columns and (480 - 200) / 2 = 140 rows on each
    // side, so the screen corners show picture columns 160 and 479 and rows 140 and 339.
    for (int y : {0, 199})
        for (int x : {0, 319}) EXPECT_EQ(t.at(x, y), picture.pixels[size_t(y + 140) * 640 + x + 160]) << x << "," << y;
}

}  // namespace
