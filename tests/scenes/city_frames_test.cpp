// Review frames of the city's two flights: not part of the suite (the flights alone are more
// than a minute of virtual time). Run with --gtest_also_run_disabled_tests and
// VANTORIN_REVIEW_DIR set to a folder; it receives one PNG every half second at 320x200 and at
// 640x480. Space skips the park and the ball between the flights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scene_harness.h"
#include "scenes/city.h"

namespace {

void review(bool vesa) {
    const char* dir = std::getenv("VANTORIN_REVIEW_DIR");
    ASSERT_NE(dir, nullptr) << "set VANTORIN_REVIEW_DIR";
    test::SceneRun run;
    run.framesDir = std::string(dir) + (vesa ? "/city-640" : "/city-320");
    std::filesystem::create_directories(run.framesDir);
    run.framesEvery = 35;
    run.vesa = vesa;
    run.keys = {test::keyAt(42.0, ' '), test::keyAt(43.0, ' ')};
    test::runScene(run, cityScene);
}

TEST(CityReview, DISABLED_Flights320) { review(false); }
TEST(CityReview, DISABLED_Flights640) { review(true); }

}  // namespace
