// The last scene: how credits pages are cut from the text, and the two ways it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack/archive.h"
#include "pack/pack_file.h"
#include "packer/archive_writer.h"
#include "scene_harness.h"
#include "scenes/end_screens.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

// Every page readCreditsPage makes of `text`, read as the demo reads it: a member of the data
// archive in text mode.
std::vector<std::vector<std::string>> pagesOf(const std::string& text) {
    test::TempDir dir;
    std::vector<uint8_t> archiveBytes =
        layoutArchive({makeMember("CREDITS.TXT", std::vector<uint8_t>(text.begin(), text.end()))});
    std::ofstream(dir.file("test.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(archiveBytes.data()), std::streamsize(archiveBytes.size()));
    PackArchive archive;
    EXPECT_EQ(archive.open(dir.file("test.dat").c_str()), 1);
    PackFile* file = ZPfopen("credits.txt", "r");
    EXPECT_NE(file, nullptr);
    std::vector<std::vector<std::string>> pages;
    while (file) {
        char lines[kCreditsLines][kCreditsLineBytes];
        int count = readCreditsPage(file, lines);
        pages.emplace_back(lines, lines + count);
    }
    return pages;
}

using Pages = std::vector<std::vector<std::string>>;

struct PageCase {
    const char* name;
    std::string text;
    Pages pages;
};

class CreditsPages : public testing::TestWithParam<PageCase> {};

TEST_P(CreditsPages, AreCutAsTheTextSays) { EXPECT_EQ(pagesOf(GetParam().text), GetParam().pages); }

INSTANTIATE_TEST_SUITE_P(
    Texts, CreditsPages,
    testing::Values(
        PageCase{"SevenLinesMakeSixAndOne", "1\n2\n3\n4\n5\n6\n7\n",
                 {{"1\n", "2\n", "3\n", "4\n", "5\n", "6\n"}, {"7\n"}}},
        PageCase{"SeparatorAfterSixLinesIsAnEmptyPage", "1\n2\n3\n4\n5\n6\n---\n7\n",
                 {{"1\n", "2\n", "3\n", "4\n", "5\n", "6\n"}, {}, {"7\n"}}},
        PageCase{"SeparatorWithASpaceIsText", "a\n--- \nb\n---\nc\n", {{"a\n", "--- \n", "b\n"}, {"c\n"}}},
        PageCase{"CrLfLinesAreSeparatorsToo", "a\r\n---\r\nb\r\n", {{"a\n"}, {"b\n"}}},
        // A last line without its line end reads as the end of the file and is not shown.
        PageCase{"LastLineWithoutLineEndIsDropped", "a\nb", {{"a\n"}}},
        PageCase{"LongLineContinuesAsTheNext", std::string(80, 'x') + "\n",
                 {{std::string(78, 'x'), "xx\n"}}},
        PageCase{"EmptyFileHasOneEmptyPage", "", {{}}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Space pressed while the closing picture shows is only read when the credits first poll the
// keyboard; it then ends the program like Escape, before the credits present anything.
TEST(EndScreens, SpaceDuringClosingPictureEndsTheProgramAtTheFirstCreditsPoll) {
    test::TempDir dir;
    std::string frames = dir.file("frames");
    std::filesystem::create_directories(frames);
    std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            test::SceneRun run;
            run.framesDir = frames;
            run.keys = {test::keyAt(2.0, 32)};
            test::runScene(run, endScreensScene);
            std::exit(3);  // the scene returned instead of ending the program
        },
        testing::ExitedWithCode(0), "");
    // Phase 1 presents three times: cleared, the picture behind a black palette, cleared again.
    EXPECT_EQ(test::frameFiles(frames).size(), 3u);
    std::ifstream text(out);
    std::string screen((std::istreambuf_iterator<char>(text)), {});
    EXPECT_NE(screen.find("KESTRALUNE"), std::string::npos) << "the closing text screen is shown";
}

// Without "credits.txt" the credits phase shows only its picture: once the fade-in is over and
// before the fade-out, every frame is the same.
TEST(EndScreens, MissingCreditsShowThePictureWithoutTexts) {
    test::TempDir dir;
    test::copyContent(dir.path(), {"credits.txt"});
    std::string frames = dir.file("frames");
    std::filesystem::create_directories(frames);
    test::SceneRun run;
    run.framesDir = frames;
    run.framesEvery = 70;
    test::runSceneIn(dir.path(), run, endScreensScene);

    std::vector<std::string> files = test::frameFiles(frames);
    ASSERT_GT(files.size(), 50u);
    // Kept presents 3.. are about one second apart: the picture is fully in from the third
    // second of the credits and starts to fade at the 55th.
    pc::Picture first, frame;
    ASSERT_TRUE(test::readPng(files[4], first));
    for (size_t i = 5; i < 50; i++) {
        ASSERT_TRUE(test::readPng(files[i], frame));
        EXPECT_EQ(frame.rgb, first.rgb) << files[i];
    }
}

}  // namespace
