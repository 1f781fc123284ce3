// Review frames of the hall: not part of the suite. Run with --gtest_also_run_disabled_tests and
// VANTORIN_REVIEW_DIR set to a folder; it receives one PNG every three seconds of the flight at
// 320x200 and at 640x480.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scene_harness.h"
#include "scenes/hall.h"

namespace {

void review(bool vesa) {
    const char* dir = std::getenv("VANTORIN_REVIEW_DIR");
    ASSERT_NE(dir, nullptr) << "set VANTORIN_REVIEW_DIR";
    test::SceneRun run;
    run.framesDir = std::string(dir) + (vesa ? "/hall-640" : "/hall-320");
    std::filesystem::create_directories(run.framesDir);
    run.framesEvery = 210;
    run.vesa = vesa;
    test::runScene(run, hallScene);
}

TEST(HallReview, DISABLED_Flight320) { review(false); }
TEST(HallReview, DISABLED_Flight640) { review(true); }

}  // namespace
