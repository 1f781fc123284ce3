// Video RAM behind the bank windows: every byte of a banked copy lands where it belongs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_card.h"
#include "support/vga_program.h"

namespace {

void powerUp(const char* card) {
    pc::MachineConfig config;
    config.card = pc::findCard(card);
    pc::resetMachine(config);
}

std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = uint8_t(x * 7 + y * 13 + (x >> 8));
    }
    return pixels;
}

void expectShown(const std::vector<uint8_t>& pixels, int width, int height) {
    pc::Picture shown = pc::displayedPicture();
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (test::identityIndex(shown, x, y) != pixels[size_t(y) * width + x] && ++wrong <= 3) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct BankCase {
    const char* card;
    uint16_t mode;
    int width, height;
    int window;
    uint32_t segment, granularityKb;
};

TEST(BankedWrites, EveryByteLandsRight) {
    const BankCase cases[] = {
        {"default", 0x101, 640, 480, 0, 0xA000, 64},
        {"default", 0x103, 800, 600, 0, 0xA000, 64},
        {"gran4k", 0x101, 640, 480, 0, 0xA000, 4},  // banks overlap: each piece moves 16 banks on
        {"gran4k", 0x105, 1024, 768, 0, 0xA000, 4},
        {"winb", 0x101, 640, 480, 1, 0xB000, 64},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
        powerUp(c.card);
        ASSERT_EQ(test::videoBios(pc::kVbeSetMode, c.mode).ax(), pc::kVbeOk);
        test::uploadIdentityDac();
        std::vector<uint8_t> pixels = pattern(c.width, c.height);
        test::bankedCopy(pixels.data(), uint32_t(pixels.size()), c.window, c.segment * 16, c.granularityKb, 64);
        expectShown(pixels, c.width, c.height);
    }
}

// Each present copies whole banks between the windows and video RAM: both must begin on a page,
// or a copy whose destination lies a few bytes past its source's page offset runs several times
// slower (it did, after an unrelated global moved the memory array by 32 bytes).
TEST(BankedWrites, WindowsAndVideoRamBeginOnAPage) {
    powerUp("default");
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x103).ax(), pc::kVbeOk);
    for (uint32_t segment : {0xA000u, 0xB000u}) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pc::physical(segment * 16)) % 4096, 0u) << std::hex << segment;
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pc::displayedIndices().pixels) % 4096, 0u) << "video RAM";
}

// The RGBA readout shows what displayedPicture shows, opaque; nothing in text mode.
TEST(DisplayedRgba, SamePixelsOpaque) {
    powerUp("default");
    std::vector<uint8_t> rgba;
    int width = -1, height = -1;
    EXPECT_FALSE(pc::displayedRgba(rgba, width, height));
    EXPECT_EQ(width, -1);
    for (uint16_t mode : {uint16_t(0x101), uint16_t(0x111)}) {  // 640x480 in 8 and in 16 bits
        SCOPED_TRACE("mode " + std::to_string(mode));
        ASSERT_EQ(test::videoBios(pc::kVbeSetMode, mode).ax(), pc::kVbeOk);
        test::uploadIdentityDac();
        std::vector<uint8_t> pixels = pattern(640, 480);
        test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
        pc::Picture shown = pc::displayedPicture();
        ASSERT_TRUE(pc::displayedRgba(rgba, width, height));
        ASSERT_EQ(width, shown.width);
        ASSERT_EQ(height, shown.height);
        ASSERT_EQ(rgba.size(), shown.rgb.size() / 3 * 4);
        int wrong = 0;
        for (size_t i = 0; i < rgba.size() / 4; ++i) {
            bool same = std::memcmp(&rgba[4 * i], &shown.rgb[3 * i], 3) == 0 && rgba[4 * i + 3] == 255;
            if (!same && ++wrong <= 3) ADD_FAILURE() << "pixel " << i;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The indexed readout shows what displayedPicture shows; its version moves on with every change
// to what is shown and stays put for a look or a banked copy of the same frame again.
TEST(DisplayedIndices, SamePictureAndAVersionForChanges) {
    powerUp("default");
    EXPECT_EQ(pc::displayedIndices().width, 0) << "text mode";
    ASSERT_EQ(test::videoBios(0x4F02, 0x103).ax(), 0x004F);  // 800x600, eight 64 KB banks
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels = pattern(800, 600);
    test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
    pc::IndexedDisplay display = pc::displayedIndices();
    ASSERT_EQ(display.width, 800);
    ASSERT_EQ(display.height, 600);
    ASSERT_EQ(display.count, pixels.size());
    EXPECT_EQ(std::memcmp(display.pixels, pixels.data(), pixels.size()), 0);
    const pc::Picture& shown = pc::displayedPicture();
    for (size_t i : {size_t(0), size_t(4321), pixels.size() - 1}) {
        EXPECT_EQ(std::memcmp(&shown.rgb[3 * i], (*display.colours)[pixels[i]].data(), 3), 0) << "pixel " << i;
    }

    uint64_t version = display.version;
    auto moved = [&version] {
        const uint64_t now = pc::displayedIndices().version;
        const bool changed = now != version;
        version = now;
        return changed;
    };
    EXPECT_FALSE(moved()) << "looking again";
    test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
    EXPECT_FALSE(moved()) << "the same frame copied again";
    pixels[470000] ^= 1;  // in the last bank
    test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 64, 64);
    EXPECT_TRUE(moved()) << "one pixel of the frame";
    pc::physical(0xA0000)[10] ^= 1;  // into the window, not presented
    EXPECT_TRUE(moved()) << "a window write";
    pc::outp(pc::kDacWriteIndexPort, 3);
    for (uint8_t c : {1, 2, 3}) pc::outp(pc::kDacDataPort, c);
    EXPECT_TRUE(moved()) << "a DAC entry";
    ASSERT_EQ(test::videoBios(0x4F02, 0x103).ax(), 0x004F);
    EXPECT_TRUE(moved()) << "a mode set";
    ASSERT_EQ(test::videoBios(0x4F02, 0x111).ax(), 0x004F);  // 640x480 in 16 bits
    display = pc::displayedIndices();
    EXPECT_EQ(display.width, 640);
    EXPECT_EQ(display.count, 0u) << "no indices: black";
}

TEST(BankedWrites, UnalignedPiecesWithSmallGranularity) {
    // Start a copy 1000 bytes into video RAM: with 4 KB banks the first piece begins mid-window.
    powerUp("gran4k");
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels = pattern(640, 480);
    uint32_t start = 1000, total = uint32_t(pixels.size()) - start;
    uint32_t offset = start, done = 0;
    while (done < total) {
        uint32_t bank = offset / 4096;
        test::videoBios(pc::kVbeBankControl, 0, 0, uint16_t(bank));
        uint32_t inWindow = offset - bank * 4096;
        uint32_t piece = std::min(65536 - inWindow, total - done);
        std::memcpy(pc::physical(0xA0000 + inWindow), pixels.data() + offset, piece);
        done += piece;
        offset += piece;
    }
    std::memset(pixels.data(), 0, start);  // never written: still clear from the mode set
    expectShown(pixels, 640, 480);
}

TEST(BankedWrites, SingleByteThroughAnOverlappingBankChangesOnlyThatByte) {
    powerUp("gran4k");
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels = pattern(640, 480);
    test::bankedCopy(pixels.data(), uint32_t(pixels.size()), 0, 0xA0000, 4, 64);
    for (uint32_t bank : {1u, 70u, 3u}) {
        test::videoBios(pc::kVbeBankControl, 0, 0, uint16_t(bank));
        pc::physical(0xA0000)[5] = 0xEE;
        pixels[bank * 4096 + 5] = 0xEE;
    }
    expectShown(pixels, 640, 480);
}

TEST(BankedWrites, ReadOnlyWindowDropsWrites) {
    powerUp("winb");
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
    test::uploadIdentityDac();
    std::memset(pc::physical(0xA0000), 0x55, 100);  // window A only reads
    test::videoBios(pc::kVbeBankControl, 0x0000, 0, 1);
    test::videoBios(pc::kVbeBankControl, 0x0000, 0, 0);
    EXPECT_EQ(pc::physical(0xA0000)[0], 0) << "window A shows video RAM again";
    EXPECT_EQ(test::identityIndex(pc::displayedPicture(), 0, 0), 0);
}

TEST(BankedWrites, BankQueryAndRefusals) {
    powerUp("default");
    EXPECT_EQ(test::videoBios(pc::kVbeBankControl, 0, 0, 1).ax(), pc::kVbeFailed) << "no VESA mode yet";
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
    EXPECT_EQ(test::videoBios(pc::kVbeBankControl, 0, 0, 3).ax(), pc::kVbeOk);
    test::BiosResult query = test::videoBios(pc::kVbeBankControl, 0x0100);
    EXPECT_EQ(query.ax(), pc::kVbeOk);
    EXPECT_EQ(uint16_t(query.regs.edx), 3);
    EXPECT_EQ(test::videoBios(pc::kVbeBankControl, 0x0001, 0, 1).ax(), pc::kVbeFailed) << "this card has no window B";
}

// The default card has 2 MB: bank 40 (64 KB each) lies past its end. The window there reads
// as zeros and what is written into it reaches no video RAM.
TEST(BankedWrites, BankPastVideoRamHoldsNothing) {
    powerUp("default");
    ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels = pattern(640, 480);
    std::memcpy(pc::physical(0xA0000), pixels.data(), 0x10000);
    pixels.resize(0x10000);
    pixels.resize(size_t(640) * 480, 0);
    ASSERT_EQ(test::videoBios(pc::kVbeBankControl, 0x0000, 0, 40).ax(), pc::kVbeOk);
    std::vector<uint8_t> zeros(0x10000, 0);
    EXPECT_EQ(std::memcmp(pc::physical(0xA0000), zeros.data(), zeros.size()), 0);
    std::memset(pc::physical(0xA0000), 0x77, 0x10000);
    ASSERT_EQ(test::videoBios(pc::kVbeBankControl, 0x0000, 0, 0).ax(), pc::kVbeOk);
    expectShown(pixels, 640, 480);
}

TEST(Mode13h, WindowAtA0000IsTheWholePicture) {
    powerUp("default");
    test::videoBios(pc::kVgaMode);
    test::uploadIdentityDac();
    std::vector<uint8_t> pixels = pattern(320, 200);
    std::memcpy(pc::physical(0xA0000), pixels.data(), pixels.size());
    expectShown(pixels, 320, 200);
}

// The picture is kept between looks; whatever changes what the display shows must show in the
// next one: a write into the window not yet presented, a DAC entry, a mode set.
TEST(DisplayedPicture, FollowsWindowWritesDacAndModes) {
    powerUp("default");
    test::videoBios(pc::kVgaMode);
    auto pixel = [](int x, int y) {
        const pc::Picture& shown = pc::displayedPicture();
        const uint8_t* p = &shown.rgb[(size_t(y) * shown.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    pc::outp(pc::kDacWriteIndexPort, 9);
    for (uint8_t c : {63, 0, 21}) pc::outp(pc::kDacDataPort, c);
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{0, 0, 0}));
    pc::physical(0xA0000)[3 * 320 + 5] = 9;  // no present
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{255, 0, 85}));
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{255, 0, 85})) << "looking twice changes nothing";
    pc::outp(pc::kDacWriteIndexPort, 9);
    for (uint8_t c : {1, 32, 63}) pc::outp(pc::kDacDataPort, c);
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{4, 130, 255}));
    EXPECT_EQ(pixel(319, 199), (std::vector<int>{0, 0, 0})) << "the last pixel too";
    pc::physical(0xA0000)[199 * 320 + 319] = 9;
    EXPECT_EQ(pixel(319, 199), (std::vector<int>{4, 130, 255}));
    test::videoBios(pc::kVgaMode);  // clears video RAM and reloads the DAC
    EXPECT_EQ(pixel(5, 3), (std::vector<int>{0, 0, 0}));
}

}  // namespace
