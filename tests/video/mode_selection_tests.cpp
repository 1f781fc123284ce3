// Which mode initDisplay chooses on the virtual cards, and how it fails.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "music/music.h"
#include "video/real_mode.h"
#include "video/vbe.h"
#include "video_fixture.h"

namespace {

using videotest::Display;
using videotest::powerUp;
using videotest::request;

// A card like "default" with its own mode list and VBE version.
pc::VideoCard cardWith(std::vector<pc::VideoMode> modes, uint16_t version = 0x0200) {
    pc::VideoCard card = *pc::findCard("default");
    card.name = "test";
    card.vbeVersion = version;
    card.modes = std::move(modes);
    return card;
}

struct Expected {
    int width, height, vesa, window;
    uint32_t windowBase;
};

void expectScreen(const Expected& e, const std::string& what) {
    EXPECT_EQ(screen.width, e.width) << what;
    EXPECT_EQ(screen.height, e.height) << what;
    EXPECT_EQ(screen.vesa, e.vesa) << what;
    ASSERT_NE(screen.buffer, nullptr) << what;
    EXPECT_FALSE(pc::inTextMode()) << what;
    if (e.vesa) {
        EXPECT_EQ(screen.window, e.window) << what;
        EXPECT_EQ(screen.windowBase, e.windowBase) << what;
        EXPECT_EQ(screen.aspect, 1.0f) << what;
        EXPECT_EQ(screen.modeInfo.xResolution, e.width) << what;
        EXPECT_EQ(screen.modeInfo.yResolution, e.height) << what;
    } else {
        uint32_t bits;
        std::memcpy(&bits, &screen.aspect, 4);
        EXPECT_EQ(bits, 0x3F547AE1u) << what;
    }
}

constexpr Expected kVga{320, 200, 0, 0, 0};

TEST_F(Display, NamedCards) {
    struct Case {
        const char* card;
        int videoRequest;
        Expected expected;
    };
    const Case cases[] = {
        {"default", 0, kVga},                       // VESA not asked for
        {"default", 1, kVga},                       // only the value 2 asks for VESA
        {"default", 2, {640, 480, 1, 0, 0xA0000}},  // 640x480 beats 800x600; 640x400, 1024x768 and
                                                    // the 15/16-bit modes are never taken
        {"novesa", 2, kVga},                        // no VESA BIOS: silently VGA
        {"vbe11", 2, kVga},                         // VBE below 1.2
        {"winb", 2, {640, 480, 1, 1, 0xB0000}},     // window A read-only: window B and its segment
        {"gran4k", 2, {640, 480, 1, 0, 0xA0000}},
        {"norange", 2, kVga},                       // nothing acceptable
        {"equalarea", 2, {800, 480, 1, 0, 0xA0000}},  // 800x480 and 640x600 tie; the first listed wins
        {"svga800", 2, {800, 600, 1, 0, 0xA0000}},    // no 640x480 at 8 bits
    };
    for (const Case& c : cases) {
        videotest::resetScreen();
        powerUp(pc::findCard(c.card));
        initDisplay(request(c.videoRequest));
        expectScreen(c.expected, std::string(c.card) + " request " + std::to_string(c.videoRequest));
    }
}

TEST_F(Display, ModeListEdges) {
    struct Case {
        const char* what;
        pc::VideoCard card;
        Expected expected;
    };
    const Case cases[] = {
        {"800x600 listed first still loses to 640x480",
         cardWith({{0x103, 800, 600, 8}, {0x101, 640, 480, 8}}), {640, 480, 1, 0, 0xA0000}},
        {"only 800x600 at 8 bits", cardWith({{0x114, 800, 600, 16}, {0x103, 800, 600, 8}}), {800, 600, 1, 0, 0xA0000}},
        {"the range is inclusive at both ends", cardWith({{0x140, 801, 600, 8}, {0x141, 800, 601, 8}, {0x142, 639, 480, 8},
                                                          {0x143, 800, 600, 8}}),
         {800, 600, 1, 0, 0xA0000}},
        // Alone, since beside an acceptable mode of smaller area they would lose even if taken.
        {"801 wide is too wide", cardWith({{0x140, 801, 600, 8}}), kVga},
        {"601 high is too high", cardWith({{0x141, 800, 601, 8}}), kVga},
        {"639 wide is too narrow", cardWith({{0x142, 639, 480, 8}}), kVga},
        {"479 high is too low", cardWith({{0x144, 640, 479, 8}}), kVga},
        {"VBE 1.2 is enough", cardWith({{0x101, 640, 480, 8}}, 0x0102), {640, 480, 1, 0, 0xA0000}},
        {"empty list", cardWith({}), kVga},
    };
    for (const Case& c : cases) {
        videotest::resetScreen();
        powerUp(&c.card);
        initDisplay(request(2));
        expectScreen(c.expected, c.what);
    }
}

TEST_F(Display, ControllerPointersAreFlat) {
    for (const char* name : {"default", "vbe11"}) {
        powerUp(pc::findCard(name));
        VbeControllerInfo info;
        ASSERT_EQ(vbeControllerInfo(info), 1) << name;
        const uint8_t* list = info.pointer[VbeControllerInfo::kModeListPointer];
        ASSERT_NE(list, nullptr) << name;
        const pc::VideoCard& card = pc::currentCard();
        for (size_t i = 0; i < card.modes.size(); i++) EXPECT_EQ(list[2 * i] | list[2 * i + 1] << 8, card.modes[i].number);
        const uint8_t* copy = reinterpret_cast<const uint8_t*>(&info.block);
        bool inCopy = list >= copy && list < copy + sizeof info.block;
        // A VBE 2.0 BIOS keeps its list in the block (which is freed), so it is read from the copy.
        EXPECT_EQ(inCopy, card.vbeVersion >= 0x0200) << name;
        EXPECT_EQ(info.copied, card.vbeVersion >= 0x0200 ? 512 : 256) << name;
        EXPECT_NE(info.pointer[0], nullptr) << name;  // the OEM string
        EXPECT_EQ(info.pointer[2] != nullptr, card.vbeVersion >= 0x0200) << name;
    }
}

TEST_F(Display, FailingVesaModeSetEndsTheProgram) {
    EXPECT_EXIT(
        {
            stdoutToStderr();
            powerUp(pc::findCard("setfail"));
            initSound(Options{});
            initDisplay(request(2));
        },
        ::testing::ExitedWithCode(1), "^Error setting VESA mode 257 \\(640x480\\)\n$");
}

TEST_F(Display, FailingRealModeCallIsADpmiError) {
    for (int videoRequest : {0, 2}) {
        EXPECT_EXIT(
            {
                stdoutToStderr();
                powerUp(pc::findCard("dpmifail"));
                initSound(Options{});
                initDisplay(request(videoRequest));
            },
            ::testing::ExitedWithCode(1), "^DPMI error!\n$")
            << videoRequest;
    }
}

TEST_F(Display, PointerConversionFailures) {
    EXPECT_EXIT(
        {
            powerUp(pc::findCard("default"), 0, true);
            initDisplay(request(2));
        },
        ::testing::ExitedWithCode(1), "^error: DPMI function 0006h failed\n$");
    // A data segment above conventional memory: the block's selector lies below it.
    EXPECT_EXIT(
        {
            powerUp(pc::findCard("default"), 0x100000);
            initDisplay(request(2));
        },
        ::testing::ExitedWithCode(1), "^error: Can not create near pointer \\(absolute < base\\)\n$");
    EXPECT_EXIT(
        {
            powerUp(pc::findCard("default"), 0x2000);
            linearToNear(0x1FFF);
        },
        ::testing::ExitedWithCode(1), "^error: Cannot create near pointer \\(absolute < base\\)\n$");
}

// With a data segment base above 0 the conversions subtract it and still reach the same bytes.
TEST_F(Display, NonZeroDataSegmentBase) {
    powerUp(pc::findCard("vbe11"), 0x1000);
    VbeControllerInfo info;
    ASSERT_EQ(vbeControllerInfo(info), 1);
    const uint8_t* list = info.pointer[VbeControllerInfo::kModeListPointer];
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0] | list[1] << 8, pc::currentCard().modes[0].number);
}

}  // namespace
