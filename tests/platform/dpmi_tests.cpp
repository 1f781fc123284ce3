// The DPMI host: register block as the BIOS reads it, DOS memory blocks, segment bases.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dpmi.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video_bios.h"
#include "platform/video_card.h"
#include "support/vga_program.h"

namespace {

// Checks the simulated DPMI host: real-mode interrupts passed through a register block, DOS memory
// handed out as segment and selector pairs, and base addresses looked up by selector. Memory,
// video mode and selectors outlive a call, so each test resets the machine first and may choose a
// card or how the data segment answers. A segment times 16 plus an offset is the linear address at
// which pc::physical shows what the BIOS read or wrote.
void powerUp(const char* card = "default", uint32_t dataBase = 0, bool baseFails = false) {
    pc::MachineConfig config;
    config.card = pc::findCard(card);
    config.dataSegmentBase = dataBase;
    config.segmentBaseFails = baseFails;
    pc::resetMachine(config);
}

// Low byte first, whatever the host's byte order: 4F00h is stored as 00h, 4Fh.
void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TEST(RealModeCall, RegistersAreReadAndWrittenAtTheirDpmiOffsets) {
    powerUp();
    // Build the block byte by byte: AX = 4F00h at 28, ES at 34, DI at 0, flags at 32.
    uint8_t raw[50] = {};
    put16(raw + 28, 0x4F00);
    // With DI = 0010h this makes ES:DI 2000h * 16 + 10h = 20010h, the address where the signature
    // goes below.
    put16(raw + 34, 0x2000);
    put16(raw + 0, 0x0010);
    put16(raw + 32, 0x0203);  // carry set on entry
    std::memcpy(pc::physical(0x20010), "VBE2", 4);
    pc::RealModeRegisters regs;
    // Copying raw bytes over the struct pins its layout: a field that moved would hand the BIOS
    // the wrong register.
    std::memcpy(&regs, raw, sizeof raw);
    ASSERT_TRUE(pc::dpmiSimulateRealModeInterrupt(pc::kVideoBiosInterrupt, 0, regs));
    std::memcpy(raw, &regs, sizeof raw);
    EXPECT_EQ(get16(raw + 28), 0x004F);
    EXPECT_EQ(get16(raw + 32), 0x0203) << "the BIOS returns with the flags it was entered with";
    EXPECT_EQ(get16(raw + 34), 0x2000);
    EXPECT_EQ(std::memcmp(pc::physical(0x20010), "VESA", 4), 0);
}

TEST(RealModeCall, ModeSetThroughAxAndCursorThroughDx) {
    powerUp();
    EXPECT_TRUE(pc::inTextMode());
    EXPECT_TRUE(test::videoBios(pc::kVgaMode).ok);
    EXPECT_FALSE(pc::inTextMode());
    EXPECT_EQ(pc::displayedPicture().width, 320);
    test::videoBios(pc::kTextMode);
    test::videoBios(0x0200, 0x0000, 0, 0x1605);  // page 0, row 22, column 5
    int row = -1, column = -1;
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 22);
    EXPECT_EQ(column, 5);
    // BH is the page, DH and DL the row and column; were the page ignored, the cursor would now
    // read row 1, column 1.
    test::videoBios(0x0200, 0x0100, 0, 0x0101);  // page 1 is not the one shown
    pc::cursorPosition(row, column);
    EXPECT_EQ(row, 22);
}

TEST(RealModeCall, FailingHostSetsNothing) {
    powerUp("dpmifail");
    test::BiosResult result = test::videoBios(pc::kVgaMode);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(pc::inTextMode());
    // AX can't show the failure, as a plain mode set that works leaves it unchanged too; ok has to
    // be checked.
    EXPECT_EQ(result.ax(), pc::kVgaMode);
}

TEST(DosMemory, BlocksAreDisjointConventionalMemoryWithTheirOwnBases) {
    powerUp();
    uint16_t segA = 0, selA = 0, segB = 0, selB = 0;
    // Sizes are in paragraphs of 16 bytes: 32 is 512 bytes, and the 16 below are 256.
    ASSERT_TRUE(pc::dpmiAllocateDosMemory(32, segA, selA));
    ASSERT_TRUE(pc::dpmiAllocateDosMemory(16, segB, selB));
    EXPECT_NE(selA, selB);
    EXPECT_NE(selA, pc::dataSelector());
    EXPECT_TRUE(segB >= segA + 32 || segA >= segB + 16) << "blocks overlap";
    EXPECT_LE(uint32_t(segB) * 16 + 256, 0xA0000u);
    uint32_t base = 0;
    ASSERT_TRUE(pc::dpmiGetSegmentBase(selA, base));
    EXPECT_EQ(base, uint32_t(segA) * 16);

    EXPECT_TRUE(pc::dpmiFreeDosMemory(selA));
    EXPECT_FALSE(pc::dpmiFreeDosMemory(selA)) << "a block frees once";
    // Freeing retires the selector as well, so its base can no longer be looked up.
    EXPECT_FALSE(pc::dpmiGetSegmentBase(selA, base));
    uint16_t segC = 0, selC = 0;
    ASSERT_TRUE(pc::dpmiAllocateDosMemory(32, segC, selC));
    EXPECT_EQ(segC, segA) << "freed memory is handed out again";
}

TEST(DosMemory, RefusesEmptyAndOversizedRequests) {
    powerUp();
    uint16_t seg = 0, sel = 0;
    EXPECT_FALSE(pc::dpmiAllocateDosMemory(0, seg, sel));
    EXPECT_FALSE(pc::dpmiAllocateDosMemory(0xFFFF, seg, sel));
    std::vector<uint16_t> selectors;
    while (pc::dpmiAllocateDosMemory(0x1000, seg, sel)) selectors.push_back(sel);  // 64 KB each
    // From 10000h to A0000h there are 90000h bytes, 576 KB or 9 * 64 KB, so the blocks must lie
    // without gaps.
    EXPECT_EQ(selectors.size(), 9u) << "1000h:0 up to the VGA window holds nine 64 KB blocks";
    EXPECT_TRUE(pc::dpmiAllocateDosMemory(0x10, seg, sel) == false);
    // A hole in the middle is enough: it has exactly the size asked for next.
    EXPECT_TRUE(pc::dpmiFreeDosMemory(selectors[3]));
    EXPECT_TRUE(pc::dpmiAllocateDosMemory(0x1000, seg, sel));
}

TEST(SegmentBase, DataSegmentBaseIsConfigurable) {
    struct Case {
        uint32_t base;
        bool fails;
    };
    for (Case c : {Case{0, false}, Case{0x30000, false}, Case{0, true}}) {
        powerUp("default", c.base, c.fails);
        // A value that no case expects, so a base left unwritten can't pass for a right one.
        uint32_t base = 1234;
        EXPECT_EQ(pc::dpmiGetSegmentBase(pc::dataSelector(), base), !c.fails);
        if (!c.fails) {
            EXPECT_EQ(base, c.base);
            // Offsets count from the data segment's base: with 30000h, offset 100h is linear
            // 30100h.
            EXPECT_EQ(pc::flatPointer(0x100), pc::physical(c.base + 0x100));
        }
    }
    powerUp();
    EXPECT_EQ(pc::flatPointer(pc::kMemorySize), nullptr);
    uint32_t base = 0;
    EXPECT_FALSE(pc::dpmiGetSegmentBase(0x4242, base)) << "unknown selector";
}

}  // namespace
