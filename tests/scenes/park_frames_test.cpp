// Review frames of the park and the ball: not part of the suite (the whole episode is a minute
// of virtual time). Run with --gtest_also_run_disabled_tests and VANTORIN_REVIEW_DIR set to a
// folder; it receives one PNG every half second at 320x200 and at 640x480.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scene_harness.h"
#include "scenes/ball.h"
#include "scenes/park.h"

namespace {

void review(const char* name, void (*scene)(Screen&), bool vesa) {
    const char* dir = std::getenv("VANTORIN_REVIEW_DIR");
    ASSERT_NE(dir, nullptr) << "set VANTORIN_REVIEW_DIR";
    test::SceneRun run;
    run.framesDir = std::string(dir) + "/" + name + (vesa ? "-640" : "-320");
    std::filesystem::create_directories(run.framesDir);
    run.framesEvery = 35;
    run.vesa = vesa;
    test::runScene(run, scene);
}

TEST(ParkReview, DISABLED_Park320) { review("park", parkScene, false); }
TEST(ParkReview, DISABLED_Park640) { review("park", parkScene, true); }
TEST(ParkReview, DISABLED_Ball320) { review("ball", ballScene, false); }
TEST(ParkReview, DISABLED_Ball640) { review("ball", ballScene, true); }

}  // namespace
