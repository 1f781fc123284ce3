// The VESA BIOS: controller and mode information blocks (offsets pinned in their header), mode sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dpmi.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video_bios.h"
#include "platform/video_card.h"
#include "support/vga_program.h"

namespace {

// Calls the video BIOS through its register interface, then inspects the information blocks it
// wrote into machine memory or the mode it left on display. Requests point at a fixed block at
// 2000h:0, or close to the end of memory to provoke a refusal. Where it matters how much was
// written, the target is first filled with AAh, so bytes that the BIOS left alone can be
// recognised. Cards are picked by name to get different BIOS behaviour, and each test resets the
// machine with one before it calls, since mode, cursor and memory persist between calls.
constexpr uint16_t kBlockSegment = 0x2000;
constexpr uint32_t kBlock = uint32_t(kBlockSegment) * 16;

void powerUp(const char* card) {
    pc::MachineConfig config;
    config.card = pc::findCard(card);
    // An unknown name ends the helper here, before the reset, with a failure that names the card.
    ASSERT_NE(config.card, nullptr) << card;
    pc::resetMachine(config);
}

uint16_t word(uint32_t linear) { return uint16_t(pc::physical(linear)[0] | pc::physical(linear)[1] << 8); }
// Segment in the high word, offset in the low one: 20000022h is 2000h * 16 + 22h = 20022h.
uint32_t farToLinear(uint32_t far) { return (far >> 16) * 16 + (far & 0xFFFF); }
// Reads up to the first zero byte, so the BIOS must have terminated the string.
std::string cString(uint32_t linear) { return reinterpret_cast<const char*>(pc::physical(linear)); }

// The block the BIOS wrote at kBlock.
template <typename Block>
Block blockAtKBlock() {
    Block block;
    // A copy keeps its values when a later call overwrites the memory, and the block's address
    // needs no particular alignment.
    std::memcpy(&block, pc::physical(kBlock), sizeof block);
    return block;
}

// Asks 4F00h for the controller block with or without "VBE2", the rest of 512 bytes set to AAh.
test::BiosResult controllerInfo(bool vbe2) {
    // The fill comes first, as it would wipe out the signature that asks for the 512-byte form.
    std::memset(pc::physical(kBlock), 0xAA, 512);
    if (vbe2) std::memcpy(pc::physical(kBlock), "VBE2", 4);
    return test::videoBios(pc::kVbeControllerInfo, 0, 0, 0, kBlockSegment, 0);
}

// Expects the card's modes in the card's order, two bytes each, with the end mark right behind
// them, so a missing or additional mode fails.
void expectModeList(uint32_t list, const pc::VideoCard& card) {
    for (size_t i = 0; i < card.modes.size(); ++i) EXPECT_EQ(word(list + 2 * uint32_t(i)), card.modes[i].number) << i;
    EXPECT_EQ(word(list + 2 * uint32_t(card.modes.size())), pc::kModeListEnd);
}

TEST(ControllerInfo, Vbe2RequestGetsTheFullBlockWithPointersIntoIt) {
    powerUp("default");
    ASSERT_EQ(controllerInfo(true).ax(), pc::kVbeOk);
    const auto b = blockAtKBlock<pc::VbeInfoBlock>();
    EXPECT_EQ(std::memcmp(b.signature, "VESA", 4), 0);
    EXPECT_EQ(b.version, 0x0200);
    // Memory is counted in 64 KB units: 2048 KB gives 32.
    EXPECT_EQ(b.memory64Kb, 2048 / 64);
    EXPECT_NE(b.oemData[255], 0xAA) << "all 512 bytes are the BIOS's";
    const uint32_t pointers[] = {b.oemString, b.modeList, b.oemVendorName, b.oemProductName, b.oemProductRevision};
    for (int i = 0; i < 5; ++i) {
        uint32_t target = farToLinear(pointers[i]);
        // Strictly above the start, because the signature lies there; the block runs from 20000h
        // to 201FFh.
        EXPECT_GT(target, kBlock) << i;
        EXPECT_LT(target, kBlock + 512) << i;
    }
    expectModeList(farToLinear(b.modeList), pc::currentCard());
    EXPECT_FALSE(cString(farToLinear(b.oemString)).empty());
    EXPECT_FALSE(cString(farToLinear(b.oemProductName)).empty());
}

TEST(ControllerInfo, OlderFormFillsOnly256BytesAndPointsIntoBiosData) {
    struct Case {
        const char* card;
        bool vbe2;
        uint16_t version;
    };
    // Three ways to the older form: a 2.0 BIOS that isn't shown "VBE2", and a 1.1 BIOS whether it
    // is or not.
    for (Case c : {Case{"default", false, 0x0200}, Case{"vbe11", true, 0x0101}, Case{"vbe11", false, 0x0101}}) {
        SCOPED_TRACE(std::string(c.card) + (c.vbe2 ? " VBE2" : ""));
        powerUp(c.card);
        ASSERT_EQ(controllerInfo(c.vbe2).ax(), pc::kVbeOk);
        const auto b = blockAtKBlock<pc::VbeInfoBlock>();
        EXPECT_EQ(b.version, c.version);
        // oemData is the second half of the 512 bytes, so its first and last byte show whether
        // anything was written past the 256 that this form may use.
        EXPECT_EQ(b.oemData[0], 0xAA);
        EXPECT_EQ(b.oemData[255], 0xAA);
        uint32_t list = farToLinear(b.modeList);
        // The whole 512 bytes are ruled out, so a list put into the caller's unused second half
        // fails as well.
        EXPECT_TRUE(list < kBlock || list >= kBlock + 512);
        EXPECT_LT(list, 0xA0000u) << "in conventional memory";
        expectModeList(list, pc::currentCard());
        EXPECT_EQ(cString(farToLinear(b.oemString)), "Vantorin virtual VGA");
    }
}

TEST(ControllerInfo, NoVesaBiosLeavesAxAlone) {
    powerUp("novesa");
    test::BiosResult result = controllerInfo(true);
    // The interrupt itself went through; only the unchanged AX tells a program that no VESA BIOS
    // answered.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.ax(), pc::kVbeControllerInfo);
    EXPECT_EQ(std::memcmp(pc::physical(kBlock), "VBE2", 4), 0);
    EXPECT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeSetMode);
    EXPECT_TRUE(pc::inTextMode());
}

// One expected mode block. In the window attributes bit 0 means present, bit 1 readable and bit 2
// writable: 07h is a window for both, while card "winb" has A only for reading (03h) and B only
// for writing (05h).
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
        ASSERT_EQ(test::videoBios(pc::kVbeModeInfo, 0, c.mode, 0, kBlockSegment, 0).ax(), pc::kVbeOk);
        const auto b = blockAtKBlock<pc::ModeInfoBlock>();
        // Only these two bits are pinned; the mask leaves the other attributes free.
        EXPECT_EQ(b.modeAttributes & (pc::kModeSupported | pc::kModeGraphics), pc::kModeSupported | pc::kModeGraphics);
        EXPECT_EQ(b.windowAAttributes, c.windowA);
        EXPECT_EQ(b.windowBAttributes, c.windowB);
        EXPECT_EQ(b.windowGranularityKb, c.granularity);
        EXPECT_EQ(b.windowSizeKb, c.windowSize);
        EXPECT_EQ(b.windowASegment, c.segmentA);
        EXPECT_EQ(b.windowBSegment, c.segmentB);
        // Rows follow each other without padding: 800 pixels in 16 bits take 1600 bytes.
        EXPECT_EQ(b.bytesPerScanLine, c.width * (c.bits == 8 ? 1 : 2));
        EXPECT_EQ(b.xResolution, c.width);
        EXPECT_EQ(b.yResolution, c.height);
        EXPECT_EQ(b.bitsPerPixel, c.bits);
        EXPECT_EQ(b.memoryModel, c.memoryModel);
    }
    powerUp("default");
    EXPECT_EQ(test::videoBios(pc::kVbeModeInfo, 0, 0x1FF, 0, kBlockSegment, 0).ax(), pc::kVbeFailed) << "unlisted mode";
}

// ES:DI reaches past the end of memory (FFFF:FFFF is 10FFEFh); a block that would not fit is
// refused and nothing is written.
TEST(InfoBlocks, RefusedWhereTheyWouldRunPastTheEndOfMemory) {
    powerUp("default");
    struct Case {
        uint16_t function, di;
        bool vbe2;
    };
    const Case cases[] = {
        {pc::kVbeControllerInfo, 0xFF00, true},   // 512 bytes do not fit, 256 would
        {pc::kVbeControllerInfo, 0xFFF0, false},  // not even 256
        {pc::kVbeModeInfo, 0xFFF0, false},
    };
    for (const Case& c : cases) {
        // FFFFh:FF00h is FFFF0h + FF00h = 10FEF0h, above the first megabyte but still inside the
        // machine's memory.
        const uint32_t linear = 0xFFFFu * 16 + c.di;
        const size_t room = pc::kMemorySize - linear;
        std::memset(pc::physical(linear), 0xAA, room);
        if (c.vbe2) std::memcpy(pc::physical(linear), "VBE2", 4);
        // CX = 101h names a listed mode, so the mode query can be refused only for lack of room.
        EXPECT_EQ(test::videoBios(c.function, 0, 0x101, 0, 0xFFFF, c.di).ax(), pc::kVbeFailed) << c.function << " at " << c.di;
        // Where "VBE2" takes the first four bytes, the first marker byte to look at is number 4.
        EXPECT_EQ(pc::physical(linear)[c.vbe2 ? 4 : 0], 0xAA) << "written before refusing";
    }
    // Where the block fits, the same calls succeed.
    EXPECT_EQ(test::videoBios(pc::kVbeModeInfo, 0, 0x101, 0, 0xFFFF, 0xFF00).ax(), pc::kVbeOk);
}

TEST(SetMode, ListedModesSetAndFailingCardRefuses) {
    powerUp("default");
    EXPECT_EQ(test::videoBios(pc::kVbeSetMode, 0x103).ax(), pc::kVbeOk);
    pc::Picture shown = pc::displayedPicture();
    EXPECT_EQ(shown.width, 800);
    EXPECT_EQ(shown.height, 600);
    EXPECT_EQ(test::videoBios(pc::kVbeSetMode, 0x1FF).ax(), pc::kVbeFailed);
    // 4101h is the listed mode 101h plus bit 14 (4000h), which asks for a linear frame buffer;
    // that bit alone makes the BIOS refuse.
    EXPECT_EQ(test::videoBios(pc::kVbeSetMode, 0x4101).ax(), pc::kVbeFailed) << "no linear frame buffer";
    EXPECT_EQ(pc::displayedPicture().width, 800) << "a refused set changes nothing";

    powerUp("setfail");
    EXPECT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeFailed);
    EXPECT_TRUE(pc::inTextMode());
    // A plain VGA set reports nothing in AX, which keeps the mode number; the check below shows
    // that the set took place.
    EXPECT_EQ(test::videoBios(pc::kVgaMode).ax(), pc::kVgaMode);
    EXPECT_FALSE(pc::inTextMode()) << "plain VGA modes still set";
}

TEST(SetMode, TextModeClearsTheScreenAndHomesTheCursor) {
    powerUp("default");
    test::videoBios(pc::kVgaMode);
    // Moves the cursor to row 10, column 10, so that finding it at 0,0 later proves that the mode
    // set homed it.
    test::videoBios(0x0200, 0, 0, 0x0A0A);
    pc::physical(0xB8000)[0] = 'X';
    test::videoBios(pc::kTextMode);
    EXPECT_TRUE(pc::inTextMode());
    EXPECT_EQ(pc::physical(0xB8000)[0], ' ');
    // A text cell is two bytes, the character and then its colours; 07h is light grey on black.
    EXPECT_EQ(pc::physical(0xB8000)[1], 0x07);
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    // Remembers the earlier graphics mode although text is showing again.
    EXPECT_TRUE(pc::graphicsModeSeen());
    // Text mode has no picture, which shows as a width of 0.
    EXPECT_EQ(pc::displayedPicture().width, 0);
}

}  // namespace
