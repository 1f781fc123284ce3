#pragma once
// Interrupt 10h as the program calls it: the function and mode numbers, the answers of the VESA
// BIOS Extension and the two blocks it writes into conventional memory, laid out byte for byte:
// the controller information of 4F00h and the mode information of 4F01h. Words are
// little-endian, as on the machine the program runs on; a far pointer is a 32-bit word with the
// offset in its low half and the segment in its high half.
#include <cstddef>
#include <cstdint>

namespace pc {

constexpr uint8_t kVideoBiosInterrupt = 0x10;

// AX on entry. The VGA BIOS sets mode AL with AH = 0.
constexpr uint16_t kVbeControllerInfo = 0x4F00;
constexpr uint16_t kVbeModeInfo = 0x4F01;     // CX = mode
constexpr uint16_t kVbeSetMode = 0x4F02;      // BX = mode
constexpr uint16_t kVbeBankControl = 0x4F05;  // BH = 0 set / 1 get, BL = window, DX = bank

// AX on return from a VBE function.
constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kVbeFailed = 0x014F;

constexpr uint8_t kTextMode = 0x03;  // 80x25 colour text
constexpr uint8_t kVgaMode = 0x13;   // 320x200 in 256 colours
constexpr uint16_t kFirstVbeMode = 0x100;
constexpr uint16_t kModeListEnd = 0xFFFF;

#pragma pack(push, 1)
struct VbeInfoBlock {
    char signature[4];  // "VESA" from the BIOS; "VBE2" from a caller asking for the 2.0 form
    uint16_t version;   // BCD: 0102h is 1.2
    uint32_t oemString;
    uint32_t capabilities;
    uint32_t modeList;       // mode numbers, ended by FFFFh
    uint16_t memory64Kb;     // video RAM in 64 KB units
    uint16_t oemSoftwareRevision;  // this and the three pointers after it only from 2.0 on
    uint32_t oemVendorName;
    uint32_t oemProductName;
    uint32_t oemProductRevision;
    uint8_t reserved[222];  // a 2.0 BIOS may keep its mode list here
    uint8_t oemData[256];   // and its strings here; a 1.x BIOS fills only the first 256 bytes
};

// Mask size and bit position of one colour in a direct-colour pixel.
struct ColourField {
    uint8_t maskSize, position;
};

struct ModeInfoBlock {
    uint16_t modeAttributes;  // kMode* bits
    uint8_t windowAAttributes, windowBAttributes;  // kWindow* bits
    uint16_t windowGranularityKb;
    uint16_t windowSizeKb;
    uint16_t windowASegment, windowBSegment;
    uint32_t windowFunction;  // far pointer to the bank switch; unused here
    uint16_t bytesPerScanLine;
    uint16_t xResolution, yResolution;
    uint8_t xCharSize, yCharSize;
    uint8_t planes;
    uint8_t bitsPerPixel;
    uint8_t banks;
    uint8_t memoryModel;  // kPackedPixel or kDirectColour here
    uint8_t bankSizeKb;
    uint8_t imagePages;  // how many more full pages fit in video RAM
    uint8_t reserved1;   // 1
    ColourField red, green, blue, reservedBits;
    uint8_t directColourInfo;
    uint32_t physicalBase;  // linear frame buffer; 0 without one
    uint32_t offScreenOffset;
    uint16_t offScreenSizeKb;
    uint8_t reserved2[206];
};
#pragma pack(pop)

static_assert(sizeof(VbeInfoBlock) == 512);
static_assert(offsetof(VbeInfoBlock, version) == 4 && offsetof(VbeInfoBlock, oemString) == 6);
static_assert(offsetof(VbeInfoBlock, capabilities) == 10 && offsetof(VbeInfoBlock, modeList) == 14);
static_assert(offsetof(VbeInfoBlock, memory64Kb) == 18 && offsetof(VbeInfoBlock, oemSoftwareRevision) == 20);
static_assert(offsetof(VbeInfoBlock, oemVendorName) == 22 && offsetof(VbeInfoBlock, oemProductName) == 26);
static_assert(offsetof(VbeInfoBlock, oemProductRevision) == 30 && offsetof(VbeInfoBlock, reserved) == 34);
static_assert(offsetof(VbeInfoBlock, oemData) == 256);

static_assert(sizeof(ModeInfoBlock) == 256);
static_assert(offsetof(ModeInfoBlock, windowAAttributes) == 2 && offsetof(ModeInfoBlock, windowBAttributes) == 3);
static_assert(offsetof(ModeInfoBlock, windowGranularityKb) == 4 && offsetof(ModeInfoBlock, windowSizeKb) == 6);
static_assert(offsetof(ModeInfoBlock, windowASegment) == 8 && offsetof(ModeInfoBlock, windowBSegment) == 10);
static_assert(offsetof(ModeInfoBlock, windowFunction) == 12 && offsetof(ModeInfoBlock, bytesPerScanLine) == 16);
static_assert(offsetof(ModeInfoBlock, xResolution) == 18 && offsetof(ModeInfoBlock, yResolution) == 20);
static_assert(offsetof(ModeInfoBlock, xCharSize) == 22 && offsetof(ModeInfoBlock, planes) == 24);
static_assert(offsetof(ModeInfoBlock, bitsPerPixel) == 25 && offsetof(ModeInfoBlock, memoryModel) == 27);
static_assert(offsetof(ModeInfoBlock, imagePages) == 29 && offsetof(ModeInfoBlock, red) == 31);
static_assert(offsetof(ModeInfoBlock, reservedBits) == 37 && offsetof(ModeInfoBlock, directColourInfo) == 39);
static_assert(offsetof(ModeInfoBlock, physicalBase) == 40 && offsetof(ModeInfoBlock, offScreenSizeKb) == 48);

// Mode attributes.
constexpr uint16_t kModeSupported = 0x01;
constexpr uint16_t kModeExtendedInfo = 0x02;  // the fields after the segments are filled
constexpr uint16_t kModeColour = 0x08;
constexpr uint16_t kModeGraphics = 0x10;

// Window attributes.
constexpr uint8_t kWindowPresent = 0x01;
constexpr uint8_t kWindowReadable = 0x02;
constexpr uint8_t kWindowWritable = 0x04;
constexpr uint8_t kWindowWritableMask = kWindowPresent | kWindowWritable;  // both set: writes go through
constexpr uint8_t kWindowReadWrite = kWindowPresent | kWindowReadable | kWindowWritable;

// Memory models.
constexpr uint8_t kPackedPixel = 4;
constexpr uint8_t kDirectColour = 6;

}  // namespace pc
