// The city: the car's heading from its path, the helicopter hanging under the rig with its
// turning rotor, when each is shown, how the rotor's parts are gathered, and whole runs on the
// generated city with short paths (timing, Space in the first flight, the second flight's
// fades, clean-up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/light.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/path.h"
#include "engine/world.h"
#include "scene_harness.h"
#include "scenes/city.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

// A path from keys given as {time, x, y, z, a, b, c}.
void setKeys(Path& path, std::vector<PathKey> keys) {
    path.keys = std::make_unique<PathKey[]>(keys.size());
    std::copy(keys.begin(), keys.end(), path.keys.get());
    path.count = int(keys.size());
}

struct HeadingCase {
    const char* name;
    PathKey from, to;     // a straight two-key path over 10 s
    float t;
    float heading;        // expected, radians
    float x, y;           // expected translation; z is always 10
};

class CarHeading : public testing::TestWithParam<HeadingCase> {};

// Only the x and z columns steer; the translation keeps the path's x and y and a height of 10.
TEST_P(CarHeading, FollowsTheXAndZColumns) {
    const HeadingCase& c = GetParam();
    Path path;
    setKeys(path, {c.from, c.to});
    Matrix pose;
    carPose(path, c.t, pose);
    EXPECT_NEAR(pose(0, 0), std::cos(c.heading), 1e-5);
    EXPECT_NEAR(pose(0, 1), std::sin(c.heading), 1e-5);
    EXPECT_NEAR(pose(1, 0), -std::sin(c.heading), 1e-5);
    EXPECT_NEAR(pose(2, 2), 1.0f, 1e-6);
    EXPECT_NEAR(pose(3, 0), c.x, 1e-3);
    EXPECT_NEAR(pose(3, 1), c.y, 1e-3);
    EXPECT_EQ(pose(3, 2), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CarHeading,
    testing::Values(
        HeadingCase{"EastAlongX", {0, -100, -18, -18, 0, 0, 0}, {10, 900, -18, -18, 0, 0, 0}, 5, 0.0f, 400, -18},
        // y constant while z grows: the car turns to +y all the same, and stays at the path's y.
        HeadingCase{"NorthFromZWhileYStays", {0, 50, 7, 0, 0, 0, 0}, {10, 50, 7, 500, 0, 0, 0}, 5, 1.5707964f, 50, 7},
        // y grows while z stays: no turn at all.
        HeadingCase{"YAloneDoesNotSteer", {0, 0, 0, 3, 0, 0, 0}, {10, 0, 800, 3, 0, 0, 0}, 5, 0.0f, 0, 400},
        HeadingCase{"SouthWest", {0, 0, 0, 0, 0, 0, 0}, {10, -100, -100, -100, 0, 0, 0}, 5, -2.3561945f, -50, -50},
        // Angles of the path do not turn the car.
        HeadingCase{"PathAnglesIgnored", {0, 0, 0, 0, 1, 2, 3}, {10, 100, 0, 0, 1, 2, 3}, 5, 0.0f, 50, 0}),
    [](const testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// The heading is an angle like any other: atan2 at full precision, rounded to float once. For a
// step of 7 along x and 1 along z the C library's float atan2 is one ulp off, which turns the car by as much.
TEST(CarPose, HeadingIsTakenAtFullPrecision) {
    Path path;
    setKeys(path, {{0, 0, 0, 0, 0, 0, 0}, {10, 70, 0, 10, 0, 0, 0}});
    Matrix pose;
    carPose(path, 5, pose);
    const float heading = float(std::atan2(1.0, 7.0));
    volatile float dz = 1.0f, dx = 7.0f;  // the library's float atan2, not the compiler's folding
    if (heading == std::atan2(float(dz), float(dx))) GTEST_SKIP() << "this float atan2 is exact here";
    EXPECT_EQ(pose(0, 0), float(std::cos(double(heading))));
    EXPECT_EQ(pose(0, 1), float(std::sin(double(heading))));
}

// Shown times of a path from 2 s to 6 s, on a 70 Hz counter.
struct Visibility {
    uint32_t elapsed;
    bool car;
    bool chopper;
};

TEST(CityVehicles, ShowFromTheirStartsAndHideForGoodAfterTheirEnds) {
    World world;
    SceneNode rig(&world, nullptr, nullptr);
    SceneNode car(&world, nullptr, nullptr);
    SceneNode chopper(&world, nullptr, &rig);
    SceneNode rotor(&world, nullptr, &chopper);
    car.setEnabled(0);
    chopper.setEnabled(0);
    Path path;
    setKeys(path, {{2, 0, 0, 0, 0, 0, 0}, {6, 400, 0, 0, 0, 0, 0}});
    const Visibility frames[] = {
        {0, false, false},   {139, false, false}, {140, false, true},  {209, false, true}, {210, true, true},
        {420, true, true},   {421, false, false}, {500, false, false},
    };
    for (const Visibility& f : frames) {
        stepCar(path, car, f.elapsed, 70);
        stepChopper(path, chopper, rotor, f.elapsed, 70);
        EXPECT_EQ(car.isEnabled() != 0, f.car) << "car at " << f.elapsed;
        EXPECT_EQ(chopper.isEnabled() != 0, f.chopper) << "chopper at " << f.elapsed;
    }
}

TEST(CityVehicles, PathsWithoutKeysNeverShowAVehicle) {
    World world;
    SceneNode car(&world, nullptr, nullptr);
    SceneNode chopper(&world, nullptr, nullptr);
    SceneNode rotor(&world, nullptr, &chopper);
    car.setEnabled(0);
    chopper.setEnabled(0);
    Path empty;
    for (uint32_t elapsed : {0u, 1u, 70u, 7000u}) {
        stepCar(empty, car, elapsed, 70);
        stepChopper(empty, chopper, rotor, elapsed, 70);
        EXPECT_FALSE(car.isEnabled());
        EXPECT_FALSE(chopper.isEnabled());
    }
}

// Under the rig, the helicopter's matrix undoes its path's: chopper x path = identity. The
// rotor turns 10 radians per second of frames.
TEST(CityVehicles, ChopperHangsWithTheInversePathMatrixAndItsRotorTurns) {
    World world;
    SceneNode chopper(&world, nullptr, nullptr);
    SceneNode rotor(&world, nullptr, &chopper);
    Path path;
    setKeys(path, {{0, 10, 20, 30, 0.3f, 0.4f, 0.5f}, {4, -50, 80, 10, 0.9f, -0.6f, 2.0f}});
    for (uint32_t elapsed : {0u, 35u, 100u, 280u}) {
        stepChopper(path, chopper, rotor, elapsed, 70);
        Matrix m;
        path.evaluate(float(elapsed) / 70.0f, m);
        Matrix both;
        product(both, chopper.local, m);
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 3; c++) EXPECT_NEAR(both(r, c), r == c ? 1.0f : 0.0f, 1e-4) << elapsed;
        const double angle = elapsed * 10.0 / 70.0;
        EXPECT_NEAR(rotor.local(0, 0), std::cos(angle), 1e-5) << elapsed;
        EXPECT_NEAR(rotor.local(0, 1), std::sin(angle), 1e-5) << elapsed;
        EXPECT_EQ(rotor.local(3, 0), 0.0f);
    }
}

std::vector<std::string> meshNames(const SceneNode& node) {
    std::vector<std::string> names;
    for (ListEntry<Mesh>* e = node.childMeshes.head; e; e = e->next) names.push_back(e->item->getName());
    return names;
}

// Only direct child meshes named "CH_pr..." move; lights and groups of that name stay, and so
// do the other meshes.
TEST(CityRotor, GathersTheRotorMeshesOnly) {
    World world;
    SceneNode* chopper = new SceneNode(&world, nullptr, nullptr);
    SceneNode* rotor = new SceneNode(&world, nullptr, chopper);
    for (const char* name : {"CH_body", "CH_prop", "CH_p", "CH_prhub", "ch_prop"}) new Mesh(&world, name, chopper);
    Light* lamp = new Light(&world, "CH_prlamp", chopper, kPointLight);
    SceneNode* group = new SceneNode(&world, "CH_prgroup", chopper);
    Mesh* nested = new Mesh(&world, "CH_prdeep", group);

    gatherRotorParts(*chopper, *rotor);

    std::vector<std::string> moved = meshNames(*rotor), kept = meshNames(*chopper);
    std::sort(moved.begin(), moved.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(moved, (std::vector<std::string>{"CH_prhub", "CH_prop"}));
    EXPECT_EQ(kept, (std::vector<std::string>{"CH_body", "CH_p", "ch_prop"}));
    for (ListEntry<Mesh>* e = rotor->childMeshes.head; e; e = e->next) EXPECT_EQ(e->item->parent, rotor);
    EXPECT_EQ(lamp->parent, chopper);
    EXPECT_EQ(group->parent, chopper);
    EXPECT_EQ(nested->parent, group);
    EXPECT_EQ(rotor->parent, chopper);
}

// The generated flights: lengths that fit the music, the car's z column repeating its street
// position, and the helicopter ahead of the camera while it crosses.
std::string generated(const char* name) { return std::string(VANTORIN_BINARY_DIR) + "/content-out/" + name; }

TEST(CityContent, PathsFitTheSceneAndItsVehicles) {
    Path first, second, car, chopper;
    ASSERT_EQ(first.load(generated("city1.pth").c_str()), 1);
    ASSERT_EQ(second.load(generated("city2.pth").c_str()), 1);
    ASSERT_EQ(car.load(generated("porsche.pth").c_str()), 1);
    ASSERT_EQ(chopper.load(generated("choppera.pth").c_str()), 1);
    EXPECT_NEAR(first.endTime(), 40.0f, 1.0f);
    EXPECT_NEAR(second.endTime(), 25.0f, 1.0f);
    for (int i = 0; i < car.count; i++) EXPECT_EQ(car.keys[i].z, car.keys[i].y) << "key " << i;
    EXPECT_LT(chopper.endTime(), first.endTime());
    // The helicopter crosses the view: ahead for most of its run, never close to the lens.
    int ahead = 0, samples = 0;
    for (float t = chopper.startTime(); t <= chopper.endTime(); t += 0.25f, samples++) {
        Matrix m, placed;
        chopper.evaluate(t, m);
        rigidInverse(placed, m);  // the helicopter in camera space
        const Vec3& at = row(placed, 3);
        EXPECT_GT(std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z), 120.0f) << t;
        if (at.z > 100.0f && std::fabs(at.x) < at.z && std::fabs(at.y) < at.z) ahead++;
        EXPECT_LT(row(placed, 2).y, -0.8f) << "the rotor axis points up the screen (camera y runs down) at " << t;
    }
    EXPECT_GT(ahead, samples / 2);
}

// ---- Whole runs on the generated city, with short paths and without the park's flight. ----

constexpr int kRate = 70;

struct Fixture {
    test::TempDir dir;
    std::string frames = dir.file("frames");

    // The generated content as plain files, less the park's flight (the park then shows only
    // the ball), with a first flight of `first` seconds and a second of `second` seconds.
    Fixture(int first, int second) {
        test::copyContent(dir.path(), {"park1.pth"});
        write("city1.pth", "0 -600 -900 48 -1.7 0 1.5708\n" + std::to_string(first) + " -600 -700 48 -1.7 0 1.5708\n");
        write("city2.pth", "0 -600 -900 48 -1.7 0 1.5708\n" + std::to_string(second) + " -600 -700 48 -1.7 0 1.5708\n");
        std::filesystem::create_directories(frames);
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::remove(dir.file(name));
        std::ofstream(dir.file(name)) << text;
    }
    // Runs a scene from the fixture's folder; the frame files it wrote.
    std::vector<std::string> run(void (*scene)(Screen&), std::vector<pc::KeyPress> keys = {}) {
        std::filesystem::remove_all(frames);
        std::filesystem::create_directories(frames);
        test::SceneRun r;
        r.framesDir = frames;
        r.keys = std::move(keys);
        test::runSceneIn(dir.path(), r, scene);
        return test::frameFiles(frames);
    }
};

bool isBlack(const std::string& file) {
    pc::Picture picture;
    EXPECT_TRUE(test::readPng(file, picture)) << file;
    return std::all_of(picture.rgb.begin(), picture.rgb.end(), [](uint8_t v) { return v == 0; });
}

// Space in the first flight starts the park at once (a second Space ends the ball); the city
// then still runs its second flight to the end, black at its last frame.
TEST(CityScene, SpaceInTheFirstFlightGoesOnToThePark) {
    Fixture fixture(60, 3);
    const std::vector<std::string> frames = fixture.run(cityScene, {test::keyAt(3.0, ' '), test::keyAt(4.0, ' ')});
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.size(), size_t(60 * kRate)) << "the first flight was cut";
    EXPECT_TRUE(isBlack(frames.back()));
}

// Two Spaces that arrive before one poll. The first flight reads both and goes on to the park
// (here only the ball), which then runs its whole 23 s; the ball ends at the first and leaves the
// second for the second flight's first poll, which ends the city at once.
TEST(CityScene, TwoSpacesBeforeOnePoll) {
    struct Case {
        const char* what;
        int first, second;  // flight lengths, seconds
        double at;          // both Spaces
        size_t least, most; // presents
    };
    const Case cases[] = {
        {"in the first flight", 60, 3, 3.0, (3 + 23 + 3) * kRate - 8 * 35, (3 + 23 + 3) * kRate},
        {"in the ball", 1, 60, 3.0, kRate, 5 * kRate},
    };
    for (const Case& c : cases) {
        Fixture fixture(c.first, c.second);
        std::vector<pc::KeyPress> keys(2, test::keyAt(c.at, ' '));
        const size_t presents = fixture.run(cityScene, keys).size();
        EXPECT_GE(presents, c.least) << c.what;
        EXPECT_LE(presents, c.most) << c.what;
        EXPECT_EQ(test::keysLeftBehind(), 0) << c.what;
    }
}

// The second flight shows the city at full colour and ends on black frames: the palette reaches
// black before the path is over. (Palette uploads wait for a retrace, so fading frames take
// longer than plain ones.)
TEST(CityScene, SecondFlightFadesToBlackBeforeItsEnd) {
    Fixture fixture(1, 4);
    const std::vector<std::string> frames = fixture.run(cityScene, {test::keyAt(2.5, ' ')});  // ends the ball
    const size_t n = frames.size();
    ASSERT_GT(n, size_t(2 * kRate));
    size_t trailing = 0;
    while (trailing < n && isBlack(frames[n - 1 - trailing])) trailing++;
    EXPECT_GE(trailing, size_t(10));
    EXPECT_LT(trailing, size_t(2 * kRate));
    EXPECT_FALSE(isBlack(frames[n - 1 - trailing - kRate / 2])) << "full colour before the fade";
}

}  // namespace
