// The files a run writes, opened when the settings are checked: what may be opened, what is
// refused at once, and which files the run takes away again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "host/output_paths.h"
#include "support/temp_dir.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each path as the WAV: opened (and written through its descriptor) or refused in one line, never
// waiting. A name that is a link is followed only to a file that is there.
TEST(OutputFile, OpensOrRefusesEachKindOfPath) {
    test::TempDir dir;
    writeFile(dir.file("old.wav"), "old");
    writeFile(dir.file("target.wav"), "target");
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("target.wav", dir.file("link.wav"));
    std::filesystem::create_symlink("missing/x.wav", dir.file("dangling.wav"));
    std::filesystem::create_symlink("/proc/vantorin.wav", dir.file("into-proc.wav"));
    ASSERT_EQ(mkfifo(dir.file("lonely.fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.file("heard.fifo").c_str(), 0600), 0);
    int reader = open(dir.file("heard.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        std::string path;
        const char* problem;  // null: opened
        std::string before;   // what the file holds when it is opened
    };
    const Case cases[] = {
        {dir.file("new.wav"), nullptr, ""},
        {dir.file("old.wav"), nullptr, "old"},
        {dir.file("link.wav"), nullptr, "target"},
        {"/dev/null", nullptr, ""},
        {dir.file("heard.fifo"), nullptr, ""},
        {dir.file("lonely.fifo"), "cannot be written (No such device or address)", ""},
        {dir.file("dangling.wav"), "cannot be written (No such file or directory)", ""},
        {dir.file("into-proc.wav"), "cannot be written (No such file or directory)", ""},
        {"/proc/vantorin.wav", "", ""},  // as root the folder looks writable; as anyone else it is not
        {dir.file("folder"), "is a folder", ""},
        {dir.file("missing/x.wav"), "its folder", ""},
    };
    for (const Case& c : cases) {
        pc::OutputFile file;
        std::string error;
        const bool opened = pc::openOutputFile("VANTORIN_WAV", c.path, file, error);
        EXPECT_EQ(opened, c.problem == nullptr) << c.path << ": " << error;
        if (!opened) {
            const std::string start = "bad VANTORIN_WAV=\"" + c.path + "\": ";
            EXPECT_EQ(error.rfind(start + (c.problem ? c.problem : ""), 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_FALSE(file.isOpen());
            continue;
        }
        EXPECT_EQ(file.path(), c.path);
        if (std::filesystem::is_regular_file(c.path)) {
            EXPECT_EQ(contents(c.path), c.before) << c.path << ": nothing is cut before the run writes";
            EXPECT_EQ(write(file.fd(), "sound", 5), 5);
            EXPECT_EQ(contents(c.path).substr(0, 5), "sound") << c.path;
        }
    }
    close(reader);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing"))) << "a refusal creates no folder";
    EXPECT_EQ(contents(dir.file("target.wav")).substr(0, 5), "sound") << "the link's file was written";
}

// A file the check created goes again when the run wrote nothing to it (a refusal after the
// check, or a run that ended before its sound started); any other file stays.
TEST(OutputFile, ClosingRemovesOnlyAFileItCreatedAndLeftEmpty) {
    test::TempDir dir;
    writeFile(dir.file("empty-before.wav"), "");
    struct Case {
        const char* name;
        const char* written;
        bool stays;
    };
    const Case cases[] = {
        {"created.wav", "", false},
        {"created-written.wav", "RIFF", true},
        {"empty-before.wav", "", true},
    };
    for (const Case& c : cases) {
        std::string error;
        {
            pc::OutputFile file;
            ASSERT_TRUE(pc::openOutputFile("VANTORIN_WAV", dir.file(c.name), file, error)) << error;
            const size_t bytes = std::strlen(c.written);
            EXPECT_EQ(write(file.fd(), c.written, bytes), ssize_t(bytes));
        }
        EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), c.stays) << c.name;
    }
}

// Temporaries are new files under names of their own, never one that is there already;
// removing one leaves whatever has taken over its name.
TEST(OutputFile, TemporariesAreAlwaysNewFiles) {
    test::TempDir dir;
    const std::string capture = dir.file("run.mp4");
    std::string error;
    pc::OutputFile first, second;
    ASSERT_TRUE(pc::createTemporary("VANTORIN_CAPTURE", capture, ".audio.wav", first, error)) << error;
    ASSERT_TRUE(pc::createTemporary("VANTORIN_CAPTURE", capture, ".audio.wav", second, error)) << error;
    for (const pc::OutputFile* file : {&first, &second}) {
        EXPECT_EQ(file->path().rfind(capture + ".", 0), 0u) << file->path();
        EXPECT_TRUE(file->path().ends_with(".audio.wav")) << file->path();
        struct stat st;
        ASSERT_EQ(lstat(file->path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "nobody else reads the sound before the capture is done";
    }
    EXPECT_NE(first.path(), second.path());

    const std::string name = first.path();
    writeFile(dir.file("other"), "other");
    std::filesystem::rename(dir.file("other"), name);
    first.remove();
    EXPECT_EQ(contents(name), "other") << "what took the name stays";
    const std::string secondName = second.path();
    second.remove();
    EXPECT_FALSE(std::filesystem::exists(secondName));

    pc::OutputFile refused;
    EXPECT_FALSE(pc::createTemporary("VANTORIN_CAPTURE", dir.file("missing/run.mp4"), ".video.mkv", refused, error));
    EXPECT_EQ(error.rfind("bad VANTORIN_CAPTURE=\"" + dir.file("missing/run.mp4") + "\": its temporary \"", 0), 0u)
        << error;
}

}  // namespace
