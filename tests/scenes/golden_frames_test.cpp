// Every scene pinned picture by picture at the three display sizes: each run alone from power-on,
// every tenth present, the display every 35th refresh and the last picture hashed and compared with the reviewed table in
// tests/scenes/golden/<scene>-<size>.txt. Each case is its own ctest entry (see tests.cmake);
// scripts/golden.sh rewrites the tables after a reviewed change. Pictures that differ, or all
// of them while writing, go to test-output/golden/<scene>-<size>/ for looking at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/path.h"
#include "host/png_writer.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "scene_harness.h"
#include "scenes/ball.h"
#include "scenes/city.h"
#include "scenes/end_screens.h"
#include "scenes/hall.h"
#include "scenes/intro.h"
#include "scenes/park.h"
#include "scenes/wormhole.h"
#include "support/golden.h"

namespace {

// Space `afterSeconds` past the end of the path in `pathFile`, counted from now.
void spaceAfterPath(const char* pathFile, double afterSeconds) {
    Path path;
    path.load(pathFile);
    pc::scheduleKey(pc::now() + uint64_t((path.endTime() + afterSeconds) * pc::kSampleRate), ' ');
}

// The city's two flights: Space skips the park and then the ball between them, within a few
// frames of their start while they are still nearly black, so that the city's own code
// decides these pictures.
void cityFlights(Screen& screen) {
    spaceAfterPath("city1.pth", 0.1);
    spaceAfterPath("city1.pth", 0.15);  // once the park has taken the first
    cityScene(screen);
}

// The park's flight without the ball it runs at its end.
void parkFlight(Screen& screen) {
    spaceAfterPath("park1.pth", 0.1);
    parkScene(screen);
}

struct Size {
    const char* name;
    const char* card;
    bool vesa;
};

struct Case {
    const char* scene;
    void (*run)(Screen&);
    Size size;
};

constexpr Size kSizes[] = {{"320x200", "", false}, {"640x480", "", true}, {"800x600", "svga800", true}};

struct SceneEntry {
    const char* scene;
    void (*run)(Screen&);
};

constexpr SceneEntry kScenes[] = {
    {"intro", introScene},   {"wormhole", wormholeScene}, {"city", cityFlights},           {"park", parkFlight},
    {"ball", ballScene},     {"hall", hallScene},         {"end_screens", endScreensScene},
};

// Seven presents a second, and the display twice a second: any fade spans several of them.
constexpr int kEvery = 10;
constexpr uint64_t kRefreshEvery = 35;

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const SceneEntry& s : kScenes)
        for (const Size& size : kSizes) cases.push_back({s.scene, s.run, size});
    return cases;
}

class GoldenFrames : public testing::TestWithParam<Case> {};

TEST_P(GoldenFrames, MatchTheReviewedTable) {
    const Case& c = GetParam();
    const std::string id = std::string(c.scene) + "-" + c.size.name;
    const std::filesystem::path dir = std::filesystem::path(VANTORIN_BINARY_DIR) / "test-output" / "golden" / id;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test::GoldenTable table("scenes/golden/" + id + ".txt");
    const std::string prefix = std::string(c.scene) + " " + c.size.name + " ";
    // A picture to look at for every row being written or differing from its pinned one.
    auto record = [&](const std::string& key, const pc::Picture& picture) {
        if (!table.add(prefix + key, test::pictureHash(picture)) || table.writing())
            pc::writePng((dir / (key + ".png")).string(), picture);
    };
    auto numbered = [](const char* what, uint64_t n) {
        char key[32];
        std::snprintf(key, sizeof key, "%s_%06llu", what, static_cast<unsigned long long>(n));
        return std::string(key);
    };
    int presents = 0;
    test::SceneRun run;
    run.framesEvery = kEvery;
    run.frameObserver = [&](uint64_t present, const pc::Picture& picture) {
        record(numbered("present", present), picture);
        presents++;
    };
    // Palette fades between presents show only at refreshes.
    run.refreshObserver = [&](uint64_t refresh) {
        if (refresh % kRefreshEvery != 0) return;
        const pc::Picture picture = pc::displayedPicture();
        if (picture.width > 0) record(numbered("refresh", refresh), picture);
    };
    run.vesa = c.size.vesa;
    run.card = c.size.card;
    test::SceneEnd end;
    run.end = &end;
    test::runScene(run, c.run);
    ASSERT_GT(presents, 1) << "the scene presented almost nothing";
    record(numbered("end", end.presents), end.shown);
    table.finish(dir.string());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenFrames, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.scene) + "_" + info.param.size.name;
                         });

}  // namespace
