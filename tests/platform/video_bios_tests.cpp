// The VESA BIOS: controller and mode information blocks at the standard offsets, mode sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dpmi.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video_card.h"
#include "support/vga_program.h"

namespace {

constexpr uint16_t kBlockSegment = 0x2000;
constexpr uint32_t kBlock = uint32_t(kBlockSegment) * 16;

void powerUp(const char* card) {
    pc::MachineConfig config;
    config.card = pc::findCard(card);
    ASSERT_NE(config.card, nullptr) << card;
    pc::resetMachine(config);
}

uint16_t word(uint32_t linear) { return uint16_t(pc::physical(linear)[0] | pc::physical(linear)[1] << 8); }
uint32_t farToLinear(uint32_t linear) { return uint32_t(word(linear + 2)) * 16 + word(linear); }
std::string cString(uint32_t linear) { return reinterpret_cast<const char*>(pc::physical(linear)); }

// Asks 4F00h for the controller block with or without "VBE2", the rest of 512 bytes set to AAh.
test::BiosResult controllerInfo(bool vbe2) {
    std::memset(pc::physical(kBlock), 0xAA, 512);
    if (vbe2) std::memcpy(pc::physical(kBlock), "VBE2", 4);
    return test::videoBios(0x4F00, 0, 0, 0, kBlockSegment, 0);
}

void expectModeList(uint32_t list, const pc::VideoCard& card) {
    for (size_t i = 0; i < card.modes.size(); ++i) EXPECT_EQ(word(list + 2 * uint32_t(i)), card.modes[i].number) << i;
    EXPECT_EQ(word(list + 2 * uint32_t(card.modes.size())), 0xFFFF);
}

TEST(ControllerInfo, Vbe2RequestGetsTheFullBlockWithPointersIntoIt) {
    powerUp("default");
    ASSERT_EQ(controllerInfo(true).ax(), 0x004F);
    EXPECT_EQ(std::memcmp(pc::physical(kBlock), "VESA", 4), 0);
    EXPECT_EQ(word(kBlock + 4), 0x0200);
    EXPECT_EQ(word(kBlock + 18), 2048 / 64);
    EXPECT_NE(pc::physical(kBlock)[511], 0xAA) << "all 512 bytes are the BIOS's";
    for (uint32_t at : {6u, 14u, 22u, 26u, 30u}) {
        uint32_t target = farToLinear(kBlock + at);
        EXPECT_GT(target, kBlock) << at;
        EXPECT_LT(target, kBlock + 512) << at;
    }
    expectModeList(farToLinear(kBlock + 14), pc::currentCard());
    EXPECT_FALSE(cString(farToLinear(kBlock + 6)).empty());
    EXPECT_FALSE(cString(farToLinear(kBlock + 26)).empty());
}

TEST(ControllerInfo, OlderFormFillsOnly256BytesAndPointsIntoBiosData) {
    struct Case {
        const char* card;
        bool vbe2;
        uint16_t version;
    };
    for (Case c : {Case{"default", false, 0x0200}, Case{"vbe11", true, 0x0101}, Case{"vbe11", false, 0x0101}}) {
        SCOPED_TRACE(std::string(c.card) + (c.vbe2 ? " VBE2" : ""));
        powerUp(c.card);
        ASSERT_EQ(controllerInfo(c.vbe2).ax(), 0x004F);
        EXPECT_EQ(word(kBlock + 4), c.version);
        EXPECT_EQ(pc::physical(kBlock)[256], 0xAA);
        EXPECT_EQ(pc::physical(kBlock)[511], 0xAA);
        uint32_t list = farToLinear(kBlock + 14);
        EXPECT_TRUE(list < kBlock || list >= kBlock + 512);
        EXPECT_LT(list, 0xA0000u) << "in conventional memory";
        expectModeList(list, pc::currentCard());
        EXPECT_EQ(cString(farToLinear(kBlock + 6)), "Vantorin virtual VGA");
    }
}

TEST(ControllerInfo, NoVesaBiosLeavesAxAlone) {
    powerUp("novesa");
    test::BiosResult result = controllerInfo(true);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.ax(), 0x4F00);
    EXPECT_EQ(std::memcmp(pc::physical(kBlock), "VBE2", 4), 0);
    EXPECT_EQ(test::videoBios(0x4F02, 0x101).ax(), 0x4F02);
    EXPECT_TRUE(pc::inTextMode());
}

struct ModeInfoCase {
    const char* card;
    uint16_t mode;
    uint16_t width, height;
    uint8_t bits, memoryModel, windowA, windowB;
    uint16_t granularity, windowSize, segmentA, segmentB;
};

TEST(ModeInfo, FieldsAtStandardOffsets) {
    const ModeInfoCase cases[] = {
        {"default", 0x101, 640, 480, 8, 4, 0x07, 0x00, 64, 64, 0xA000, 0},
        {"default", 0x103, 800, 600, 8, 4, 0x07, 0x00, 64, 64, 0xA000, 0},
        {"default", 0x114, 800, 600, 16, 6, 0x07, 0x00, 64, 64, 0xA000, 0},
        {"gran4k", 0x101, 640, 480, 8, 4, 0x07, 0x00, 4, 64, 0xA000, 0},
        {"winb", 0x101, 640, 480, 8, 4, 0x03, 0x05, 64, 64, 0xA000, 0xB000},
        {"equalarea", 0x121, 640, 600, 8, 4, 0x07, 0x00, 64, 64, 0xA000, 0},
    };
    for (const ModeInfoCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
        powerUp(c.card);
        ASSERT_EQ(test::videoBios(0x4F01, 0, c.mode, 0, kBlockSegment, 0).ax(), 0x004F);
        const uint8_t* b = pc::physical(kBlock);
        EXPECT_EQ(word(kBlock + 0) & 0x11, 0x11);
        EXPECT_EQ(b[2], c.windowA);
        EXPECT_EQ(b[3], c.windowB);
        EXPECT_EQ(word(kBlock + 4), c.granularity);
        EXPECT_EQ(word(kBlock + 6), c.windowSize);
        EXPECT_EQ(word(kBlock + 8), c.segmentA);
        EXPECT_EQ(word(kBlock + 10), c.segmentB);
        EXPECT_EQ(word(kBlock + 16), c.width * (c.bits == 8 ? 1 : 2));
        EXPECT_EQ(word(kBlock + 18), c.width);
        EXPECT_EQ(word(kBlock + 20), c.height);
        EXPECT_EQ(b[25], c.bits);
        EXPECT_EQ(b[27], c.memoryModel);
    }
    powerUp("default");
    EXPECT_EQ(test::videoBios(0x4F01, 0, 0x1FF, 0, kBlockSegment, 0).ax(), 0x014F) << "unlisted mode";
}

TEST(SetMode, ListedModesSetAndFailingCardRefuses) {
    powerUp("default");
    EXPECT_EQ(test::videoBios(0x4F02, 0x103).ax(), 0x004F);
    pc::Picture shown = pc::displayedPicture();
    EXPECT_EQ(shown.width, 800);
    EXPECT_EQ(shown.height, 600);
    EXPECT_EQ(test::videoBios(0x4F02, 0x1FF).ax(), 0x014F);
    EXPECT_EQ(test::videoBios(0x4F02, 0x4101).ax(), 0x014F) << "no linear frame buffer";
    EXPECT_EQ(pc::displayedPicture().width, 800) << "a refused set changes nothing";

    powerUp("setfail");
    EXPECT_EQ(test::videoBios(0x4F02, 0x101).ax(), 0x014F);
    EXPECT_TRUE(pc::inTextMode());
    EXPECT_EQ(test::videoBios(0x0013).ax(), 0x0013);
    EXPECT_FALSE(pc::inTextMode()) << "plain VGA modes still set";
}

TEST(SetMode, TextModeClearsTheScreenAndHomesTheCursor) {
    powerUp("default");
    test::videoBios(0x0013);
    test::videoBios(0x0200, 0, 0, 0x0A0A);
    pc::physical(0xB8000)[0] = 'X';
    test::videoBios(0x0003);
    EXPECT_TRUE(pc::inTextMode());
    EXPECT_EQ(pc::physical(0xB8000)[0], ' ');
    EXPECT_EQ(pc::physical(0xB8000)[1], 0x07);
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(pc::graphicsModeSeen());
    EXPECT_EQ(pc::displayedPicture().width, 0);
}

}  // namespace
