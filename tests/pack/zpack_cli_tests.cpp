// The zpack command line: create, list, extract, deterministic output and refusals.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pack_fixture.h"

namespace {

// Runs the real zpack program through the shell and checks its exit code, its messages and the
// files it leaves behind. Each test first writes its inputs into the temporary folder, then calls
// run(), which sends both output streams to files there and loads them into output and errors.
// Those fields describe the latest run only, so they must be checked before the next one. Archives
// are also compared with what the library's own writer and reader make of the same content.
struct Zpack : testing::Test {
    TempDir dir;

    // Runs zpack with the arguments; returns its exit code, output and errors in the fields.
    int run(const std::string& arguments) {
        // Arguments reach the shell unquoted, so the paths passed in must not contain spaces or
        // shell characters.
        std::string command = std::string(ZPACK_PATH) + " " + arguments + " >" + dir.file("out.txt") + " 2>" +
                              dir.file("err.txt");
        int status = std::system(command.c_str());
        output = std::string(bytesOfFile("out.txt"));
        errors = std::string(bytesOfFile("err.txt"));
        // A process that did not exit normally gives -1, which matches none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string bytesOfFile(const std::string& name) {
        Bytes bytes = readFileBytes(dir.file(name));
        return std::string(bytes.begin(), bytes.end());
    }

    std::string output, errors;
};

TEST_F(Zpack, CreateListExtract) {
    std::filesystem::create_directories(dir.file("src/sub"));
    const std::vector<std::pair<std::string, Bytes>> files{
        {"src/font.raw", Bytes(20000, 7)},
        {"src/sub/Greets.Txt", bytesOf("hello\r\nworld\r\n---\r\n")},
        {"src/empty", {}},
    };
    std::string arguments;
    for (const auto& [path, content] : files) {
        writeFileBytes(dir.file(path), content);
        arguments += " " + dir.file(path);
    }
    ASSERT_EQ(run("create " + dir.file("a.dat") + arguments), 0) << errors;
    EXPECT_EQ(errors, "");
    ASSERT_EQ(run("create " + dir.file("b.dat") + arguments), 0) << errors;
    const Bytes archive = readFileBytes(dir.file("a.dat"));
    EXPECT_EQ(archive, readFileBytes(dir.file("b.dat"))) << "deterministic";
    // Members keep the order of the arguments and carry only the file name in upper case:
    // src/sub/Greets.Txt becomes GREETS.TXT.
    EXPECT_EQ(archive, layoutArchive({makeMember("FONT.RAW", files[0].second), makeMember("GREETS.TXT", files[1].second),
                                      makeMember("EMPTY", {})}));

    ASSERT_EQ(run("list " + dir.file("a.dat")), 0);
    // Sizes are those of the unpacked content; the greeting counts 7 + 7 + 5 = 19 bytes with its
    // CR LF pairs.
    EXPECT_EQ(output,
              "FONT.RAW                      20000 packed\n"
              "GREETS.TXT                       19 stored\n"
              "EMPTY                             0 stored\n");

    // Neither out nor out/x exists yet, so extracting has to create both.
    ASSERT_EQ(run("extract " + dir.file("a.dat") + " " + dir.file("out/x")), 0) << errors;
    EXPECT_EQ(readFileBytes(dir.file("out/x/FONT.RAW")), files[0].second);
    EXPECT_EQ(readFileBytes(dir.file("out/x/GREETS.TXT")), files[1].second);
    // readFileBytes also returns nothing for a missing file, so comparing content could not show
    // that the empty member was written.
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/x/EMPTY")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("out/x/EMPTY")), 0u);

    PackArchive reader;
    ASSERT_EQ(reader.open(dir.file("a.dat").c_str()), 1);
    // The name is given in lower case and without an archive: the lookup must find FONT.RAW in the
    // one reader has opened. The temporary handle lives until the whole expression ends, long
    // enough for readRest.
    EXPECT_EQ(readRest(openHandle("font.raw", "rb").get()), files[0].second);
}

TEST_F(Zpack, Refusals) {
    writeFileBytes(dir.file("x.txt"), bytesOf("x"));
    std::filesystem::create_directories(dir.file("other"));
    writeFileBytes(dir.file("other/X.TXT"), bytesOf("y"));
    struct Case {
        std::string arguments;
        // Null where the wording is left open; such a case still needs exit code 1 and some text
        // on stderr.
        const char* message;
    };
    // x.txt and other/X.TXT differ as paths but both become the member X.TXT, so the first case
    // must be refused.
    const std::vector<Case> cases{
        {"create " + dir.file("d.dat") + " " + dir.file("x.txt") + " " + dir.file("other/X.TXT"),
         "zpack: duplicate member name X.TXT\n"},
        {"create " + dir.file("d.dat") + " " + dir.file("missing"), nullptr},
        {"list " + dir.file("x.txt"), nullptr},
        {"extract " + dir.file("missing.dat") + " " + dir.file("o"), nullptr},
        {"frobnicate a b", nullptr},
        {"list", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), 1) << c.arguments;
        EXPECT_NE(errors, "") << c.arguments;
        if (c.message) {
            EXPECT_EQ(errors, c.message);
        }
    }
    // Covers both create cases above: a refused create leaves no archive behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.dat")));
}

TEST_F(Zpack, ExtractKeepsMembersInsideTheFolder) {
    writeFileBytes(dir.file("evil.dat"), layoutArchive({makeMember("../ESCAPED", bytesOf("no")), makeMember("A/B", bytesOf("no")),
                                                        makeMember("..", bytesOf("no")), makeMember("FINE", bytesOf("ok"))}));
    std::filesystem::create_directories(dir.file("deep"));
    // Skipping a member makes the exit code 1, yet the remaining ones are still extracted, as FINE
    // shows.
    EXPECT_EQ(run("extract " + dir.file("evil.dat") + " " + dir.file("deep/out")), 1);
    EXPECT_EQ(readFileBytes(dir.file("deep/out/FINE")), bytesOf("ok"));
    // The target is nested in deep so that ../ESCAPED would land in deep/ESCAPED, still within the
    // temporary folder where it can be looked for.
    EXPECT_FALSE(std::filesystem::exists(dir.file("deep/ESCAPED")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("deep/out/A")));
    EXPECT_NE(errors.find("skipped unsafe member name ../ESCAPED"), std::string::npos) << errors;
}

}  // namespace
