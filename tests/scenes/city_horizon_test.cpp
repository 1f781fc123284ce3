// The city's two flights never look past the end of the world: in every frame of both, at
// 320x200 and at 640x480, fewer than 1% of the pixels of the bottom sixth of the screen are
// palette index 0 or a black entry of the city's palette (the void outside the model).
//
// A present belongs to a flight when the DAC holds the city palette at some fade level; frames
// of the park and the ball (other palettes) and fully black frames, which show nothing, are not
// counted. Space skips the park and the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/path.h"
#include "gfx2d/palette.h"
#include "platform/machine.h"
#include "scene_harness.h"
#include "scenes/city.h"
#include "video/display.h"

namespace {

const std::string kContent = std::string(VANTORIN_BINARY_DIR) + "/content-out/";

struct Watch {
    std::vector<uint8_t> city;   // 768 components of city.bpl
    std::vector<bool> black;     // per index: shows as void
    int cityFrames = 0;
    int worstFrame = -1;
    double worst = 0;            // largest void fraction of a city frame's bottom sixth
    int presents = 0;
};
Watch gWatch;

// The DAC holds the city palette scaled by one fade level, and not all black.
bool showsCityPalette() {
    std::vector<uint8_t> dac(768);
    bool lit = false;
    for (int i = 0; i < 256; ++i) {
        auto e = pc::dacEntry(i);
        for (int c = 0; c < 3; ++c) {
            dac[std::size_t(i * 3 + c)] = e[std::size_t(c)];
            lit = lit || e[std::size_t(c)] != 0;
        }
    }
    if (!lit) return false;
    for (int level = 1; level <= 256; ++level) {
        bool all = true;
        for (std::size_t k = 0; k < 768 && all; ++k) all = dac[k] == ((gWatch.city[k] * level) >> 8) >> 2;
        if (all) return true;
    }
    return false;
}

void onPresent() {
    ++gWatch.presents;
    if (!showsCityPalette()) return;
    ++gWatch.cityFrames;
    int top = screen.height - screen.height / 6, voids = 0;
    for (int y = top; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) voids += gWatch.black[screen.buffer[y * screen.width + x]];
    double fraction = double(voids) / double((screen.height - top) * screen.width);
    if (fraction > gWatch.worst) gWatch.worst = fraction, gWatch.worstFrame = gWatch.presents;
}

float seconds(const char* pathFile) {
    Path path;
    EXPECT_EQ(path.load((kContent + pathFile).c_str()), 1) << pathFile;
    return path.endTime();
}

class CityHorizon : public testing::TestWithParam<bool> {};

TEST_P(CityHorizon, BottomSixthIsNeverVoid) {
    Palette palette;
    ASSERT_EQ(palette.load((kContent + "city.bpl").c_str()), 1);
    ASSERT_EQ(palette.size(), 256);
    gWatch = Watch{};
    for (int i = 0; i < 256; ++i) {
        const RGB& e = *palette.entry(i);
        gWatch.city.insert(gWatch.city.end(), {e.r, e.g, e.b});
        gWatch.black.push_back(i == 0 || (e.r == 0 && e.g == 0 && e.b == 0));
    }
    const float first = seconds("city1.pth"), second = seconds("city2.pth");
    test::SceneRun run;
    run.vesa = GetParam();
    run.presented = onPresent;
    // Into the park a little after the first flight, then out of the ball at once.
    run.keys = {test::keyAt(first + 2.0, ' '), test::keyAt(first + 3.0, ' ')};
    test::runScene(run, cityScene);
    // Nearly every present of both flights was looked at. The second flight's fades cost a
    // retrace wait per frame (fewer presents), and their darkest frames are all black in the
    // DAC and show nothing.
    EXPECT_GT(gWatch.cityFrames, int((first + second - 3.0f) * 70.0f));
    EXPECT_LT(gWatch.worst, 0.01) << "present " << gWatch.worstFrame << " of " << gWatch.presents;
}

INSTANTIATE_TEST_SUITE_P(Screens, CityHorizon, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "640x480" : "320x200"; });

}  // namespace
