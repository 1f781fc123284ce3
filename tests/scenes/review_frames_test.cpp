// Review frames of the long scenes: not part of the suite (each is a minute or more of virtual
// time). Run with --gtest_also_run_disabled_tests and VANTORIN_REVIEW_DIR set to a folder; each
// case writes its PNGs to <folder>/<scene>-320 or <scene>-640.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_harness.h"
#include "scenes/ball.h"
#include "scenes/city.h"
#include "scenes/hall.h"
#include "scenes/park.h"

namespace {

struct Review {
    const char* name;
    void (*scene)(Screen&);
    int framesEvery;
    bool vesa;
    std::vector<pc::KeyPress> keys;
};

class SceneReview : public testing::TestWithParam<Review> {};

TEST_P(SceneReview, WritesFrames) {
    const Review& r = GetParam();
    const char* dir = std::getenv("VANTORIN_REVIEW_DIR");
    ASSERT_NE(dir, nullptr) << "set VANTORIN_REVIEW_DIR";
    test::SceneRun run;
    run.framesDir = std::string(dir) + "/" + r.name + (r.vesa ? "-640" : "-320");
    std::filesystem::create_directories(run.framesDir);
    run.framesEvery = r.framesEvery;
    run.vesa = r.vesa;
    run.keys = r.keys;
    test::runScene(run, r.scene);
}

// Half a second apart (three seconds in the hall). The city's Spaces skip the park and the ball
// between its two flights.
const std::vector<pc::KeyPress> kSkipPark = {test::keyAt(42.0, ' '), test::keyAt(43.0, ' ')};

INSTANTIATE_TEST_SUITE_P(DISABLED_Frames, SceneReview,
                         testing::Values(Review{"city", cityScene, 35, false, kSkipPark},
                                         Review{"city", cityScene, 35, true, kSkipPark},
                                         Review{"park", parkScene, 35, false, {}},
                                         Review{"park", parkScene, 35, true, {}},
                                         Review{"ball", ballScene, 35, false, {}},
                                         Review{"ball", ballScene, 35, true, {}},
                                         Review{"hall", hallScene, 210, false, {}},
                                         Review{"hall", hallScene, 210, true, {}}),
                         [](const testing::TestParamInfo<Review>& info) {
                             return std::string(info.param.name) + (info.param.vesa ? "640" : "320");
                         });

}  // namespace
