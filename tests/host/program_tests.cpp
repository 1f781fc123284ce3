// Small programs on the headless machine, driven like the demo drives it: BIOS calls through
// the DPMI host, video memory at its linear address, the palette through the DAC ports, one
// present per frame. Their PNG frames are kept in test-output/ under the build directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/session.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/frame_counter.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video_bios.h"
#include "platform/video_card.h"
#include "support/png_file.h"
#include "support/temp_dir.h"
#include "support/vga_program.h"

namespace {

// Copies a frame out of the test's temporary folder and returns the new path. Overwriting lets a
// second run replace the files of the first.
std::string keep(const std::string& from, const std::string& name) {
    std::filesystem::path out = std::filesystem::path(VANTORIN_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(from, out / name, std::filesystem::copy_options::overwrite_existing);
    return (out / name).string();
}

// Returns void because ASSERT_TRUE leaves a function with a bare return.
void startHeadless(const test::TempDir& dir, const char* card = "default") {
    pc::HostSettings settings;
    settings.framesDir = dir.path();
    settings.card = pc::findCard(card);
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
}

// A palette running blue -> magenta -> yellow, entry 255 white for the border.
void gradientPalette(uint8_t (*dac)[3]) {
    for (int i = 0; i < 255; ++i) {
        dac[i][0] = uint8_t(i * 63 / 254);
        // The two halves meet without a jump: blue is 63 - 32 = 31 at entry 127 and 31 - 0 at
        // entry 128, while green starts from 0 there. Entry 254 ends at red 63, green 63, blue 0.
        dac[i][1] = uint8_t(i < 128 ? 0 : (i - 128) * 63 / 126);
        dac[i][2] = uint8_t(i < 128 ? 63 - i * 32 / 127 : 31 - (i - 128) * 31 / 126);
    }
    dac[255][0] = dac[255][1] = dac[255][2] = 63;
}

// Horizontal ramp over the width with a darker band every 40 rows and a white border.
std::vector<uint8_t> gradientPicture(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ramp spans 0 to 254 across the width, leaving 255 free for the border.
            int index = x * 254 / (width - 1);
            if ((y / 40) % 2) index = index / 2;
            // Comes last so that the border overrides the ramp and the darker bands.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) index = 255;
            pixels[size_t(y) * width + x] = uint8_t(index);
        }
    }
    return pixels;
}

// Waits out a retrace already under way, then waits for the next to begin, so the upload starts at
// the beginning of a retrace and not somewhere inside one.
void uploadPaletteAtRetrace(const uint8_t (*dac)[3]) {
    while (pc::inp(pc::kInputStatusPort) & pc::kRetraceBit) {
    }
    while (!(pc::inp(pc::kInputStatusPort) & pc::kRetraceBit)) {
    }
    test::uploadDac(dac, 256);
}

// Checks the PNG against the indices looked up in the palette. Mismatches are counted and reported
// once instead of one failure per component.
void expectPng(const std::string& path, const std::vector<uint8_t>& pixels, const uint8_t (*dac)[3], int width,
               int height) {
    pc::Picture png;
    ASSERT_TRUE(test::readPng(path, png)) << path;
    ASSERT_EQ(png.width, width);
    ASSERT_EQ(png.height, height);
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            uint8_t six = dac[pixels[i]][c];
            // Widens 6 bits to 8 by repeating the top two bits at the bottom: 63 becomes 252 + 3 =
            // 255, and 31 becomes 124 + 1 = 125.
            if (png.rgb[i * 3 + c] != uint8_t(six << 2 | six >> 4)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "components off in " << path;
}

TEST(Programs, Mode13hGradientThroughTheBiosAndTheDac) {
    test::TempDir dir;
    startHeadless(dir);
    ASSERT_TRUE(test::videoBios(pc::kVgaMode).ok);
    std::vector<uint8_t> pixels = gradientPicture(320, 200);
    std::copy(pixels.begin(), pixels.end(), pc::physical(0xA0000));
    uint8_t dac[256][3];
    gradientPalette(dac);
    uploadPaletteAtRetrace(dac);
    pc::framePresented();
    pc::powerOff(nullptr);
    std::string png = keep(dir.file("frame_000000.png"), "mode13h_gradient.png");
    expectPng(png, pixels, dac, 320, 200);
}

TEST(Programs, Vesa640x480GradientThroughBankedWrites) {
    for (const char* card : {"default", "gran4k", "winb"}) {
        SCOPED_TRACE(card);
        test::TempDir dir;
        startHeadless(dir, card);
        const pc::VideoCard& vc = pc::currentCard();
        ASSERT_EQ(test::videoBios(pc::kVbeSetMode, 0x101).ax(), pc::kVbeOk);
        // Window A is used only if it has every bit of the writable mask; otherwise the writes go
        // through window B.
        bool useB = (vc.windowAAttributes & pc::kWindowWritableMask) != pc::kWindowWritableMask;
        // A real-mode segment times 16 is its linear address: 0xA000 gives 0xA0000.
        uint32_t base = uint32_t(useB ? vc.windowBSegment : vc.windowASegment) * 16;
        std::vector<uint8_t> pixels = gradientPicture(640, 480);
        test::bankedCopy(pixels.data(), uint32_t(pixels.size()), useB ? 1 : 0, base, vc.granularityKb,
                         vc.windowSizeKb);
        uint8_t dac[256][3];
        gradientPalette(dac);
        uploadPaletteAtRetrace(dac);
        pc::framePresented();
        pc::powerOff(nullptr);
        std::string png = keep(dir.file("frame_000000.png"), std::string("vesa640x480_") + card + ".png");
        expectPng(png, pixels, dac, 640, 480);
    }
}

// A little demo: the picture moves with the frame counter and the DOS clock, the palette
// cycles, Escape from the key script ends it.
pc::FrameCounter gFrameCount;
void onFrame() { gFrameCount.tick(); }

// Draws until Escape arrives and returns the number of frames presented. Its input is the refresh
// count, the DOS time and the keys, so a repeat run matches only if all three repeat.
int littleDemo() {
    pc::startRefreshTimer(onFrame);
    test::videoBios(pc::kVgaMode);
    uint8_t dac[256][3];
    int frames = 0;
    for (bool running = true; running;) {
        pc::DosRegisters time;
        // DOS function 2Ch returns the time, with hundredths of a second in DL.
        time.ah = 0x2C;
        pc::int21(time);
        // Read once per frame, so a refresh during the drawing can't change the count halfway down
        // the picture.
        int t = gFrameCount;
        uint8_t* screen = pc::physical(0xA0000);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) screen[y * 320 + x] = uint8_t((x ^ y) + t * 3 + time.dl);
        }
        for (int i = 0; i < 256; ++i) {
            // The mask keeps each component within the DAC's 6 bits.
            dac[i][0] = uint8_t((i + t) & 63);
            dac[i][1] = uint8_t((i * 2) & 63);
            dac[i][2] = uint8_t(63 - (i & 63));
        }
        uploadPaletteAtRetrace(dac);
        pc::framePresented();
        ++frames;
        pc::DosRegisters key;
        // Function 0Bh reports in AL whether a key is waiting and 08h reads it without echo. The
        // loop empties the queue, so several keys can be handled in one frame.
        key.ah = 0x0B;
        for (pc::int21(key); key.al; pc::int21(key)) {
            pc::DosRegisters read;
            read.ah = 0x08;
            pc::int21(read);
            if (read.al == 27) running = false;
        }
    }
    pc::stopRefreshTimer();
    return frames;
}

std::vector<std::string> runLittleDemo(const test::TempDir& dir) {
    pc::HostSettings settings;
    settings.framesDir = dir.path();
    // The key's time is counted in samples, so one sample rate's worth puts Escape at one second.
    settings.keys = {{uint64_t(pc::kSampleRate), 27}};
    std::string error;
    EXPECT_TRUE(pc::powerOnWith(settings, error)) << error;
    // The counter is global and would otherwise carry over from the first run and change the
    // second one's pictures.
    gFrameCount = 0;
    littleDemo();
    pc::powerOff(nullptr);
    std::vector<std::string> frames;
    // Reads whole PNG files by number from zero and stops at the first gap.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", i);
        std::ifstream file(dir.file(name), std::ios::binary);
        if (!file) break;
        frames.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return frames;
}

TEST(Programs, VirtualTimeRunsAreIdenticalBitForBit) {
    test::TempDir first, second;
    std::vector<std::string> a = runLittleDemo(first);
    std::vector<std::string> b = runLittleDemo(second);
    // A frame costs a present and a retrace wait: about 35 frames in the scripted second.
    EXPECT_GT(a.size(), 30u);
    EXPECT_LT(a.size(), 40u);
    ASSERT_EQ(a.size(), b.size());
    // Compares inside EXPECT_TRUE so that a failure prints the frame number and not the bytes of
    // two PNGs.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "frame " << i << " differs";
    EXPECT_NE(a.front(), a.back()) << "the picture moves";
}

// Every present counts, even in text mode: that one is number 0 and the graphics presents are 1 to
// 6, so a step of 3 keeps 3 and 6.
TEST(Programs, FramesEveryNthPresent) {
    test::TempDir dir;
    pc::HostSettings settings;
    settings.framesDir = dir.path();
    settings.framesEvery = 3;
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    pc::framePresented();  // text mode: nothing to keep
    test::videoBios(pc::kVgaMode);
    for (int i = 0; i < 6; ++i) pc::framePresented();
    pc::powerOff(nullptr);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_000003.png", "frame_000006.png"}));
}

TEST(Programs, TextScreenIsPrintedAtPowerOffAfterGraphics) {
    struct Case {
        bool graphics, backToText;
        std::string expected;
    };
    const Case cases[] = {
        {true, true, "\x1b[0;37;40mbye\x1b[0m\n"},
        {true, false, ""},   // still in graphics: nothing to show
        {false, true, ""},   // never left the text start-up
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        pc::HostSettings settings;
        std::string error;
        ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
        if (c.graphics) test::videoBios(pc::kVgaMode);
        if (c.backToText) test::videoBios(pc::kTextMode);
        // Pairs of character and attribute; 07 is light grey on black, the 37;40 in the expected
        // output. The literal is split because "\x07e" would be read as one hex escape.
        std::copy_n("b\x07y\x07" "e\x07", 6, pc::physical(0xB8000));
        // With the cursor at the start of row 1, the expected output is just the one row above it.
        test::videoBios(0x0200, 0, 0, 0x0100);  // row 1, column 0
        // Opened for writing and reading, so the same stream can be rewound and read after
        // power-off.
        std::FILE* out = std::fopen(dir.file("out.txt").c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        pc::powerOff(out);
        std::rewind(out);
        std::string printed;
        for (int ch; (ch = std::fgetc(out)) != EOF;) printed += char(ch);
        std::fclose(out);
        EXPECT_EQ(printed, c.expected);
    }
}

}  // namespace
