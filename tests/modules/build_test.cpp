// The build step's own output: the compose tool run twice writes the same three files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "music/sound_fixture.h"
#include "support/temp_dir.h"

namespace {

// Runs the compose tool into dir; false when it fails.
bool compose(const test::TempDir& dir) {
    const std::string command = std::string("\"") + VANTORIN_COMPOSE_TOOL + "\" \"" + dir.path() + "\" > /dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(ModuleBuild, TwoBuildsGiveByteIdenticalModules) {
    test::TempDir first, second;
    ASSERT_TRUE(compose(first));
    ASSERT_TRUE(compose(second));
    for (const char* name : {"mod1.s3m", "mod2.s3m", "mod3.s3m"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> a = soundtest::readFile(first.file(name));
        ASSERT_GT(a.size(), 1000u);
        EXPECT_TRUE(a == soundtest::readFile(second.file(name)));
    }
}

}  // namespace
