// Where the host meets the user: no display, outputs that cannot be written, a capture whose name
// looks like an option, a run ended by a signal. The real program, in a child process.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/program_run.h"

extern char** environ;

namespace {

using test::kBanner;
using test::linkData;
using test::Outcome;
using test::run;

const std::string kEscape = "VANTORIN_KEYS=esc@0.5";

bool haveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1 && ffprobe -version >/dev/null 2>&1") == 0; }

// One value of the video stream of `file`, as ffprobe reports it ("" when it has none).
std::string videoEntry(const std::string& file, const char* entry) {
    std::string command = std::string("ffprobe -v error -select_streams v:0 -show_entries stream=") + entry +
                          " -of default=nokey=1:noprint_wrappers=1 'file:" + file + "' 2>/dev/null";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        for (int ch; (ch = std::fgetc(pipe)) != EOF;) out += char(ch);
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Files of the folder other than what the test put there.
std::vector<std::string> leftovers(const test::TempDir& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        bool known = name == "out.txt" || name == "err.txt" || name == "vantorin.dat" || name.ends_with(".s3m");
        for (const std::string& e : expected) known = known || name == e;
        if (!known) names.push_back(name);
    }
    return names;
}

// Processes whose command line mentions `text` (a test's own folder).
int processesMentioning(const std::string& text) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string cmdline = test::readAll(entry.path().string() + "/cmdline");
        for (char& c : cmdline) c = c ? c : ' ';
        if (cmdline.find(text) != std::string::npos) ++found;
    }
    return found;
}

int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(HostEdges, AnExplicitWindowWithoutADisplayIsRefusedBeforeTheBanner) {
    for (const char* environment :
         {"VANTORIN_HOST=window SDL_VIDEODRIVER=offscreen", "VANTORIN_HOST=window DISPLAY=:97 SDL_VIDEODRIVER=x11",
          "VANTORIN_HOST=window WAYLAND_DISPLAY=nope-0 SDL_VIDEODRIVER=dummy"}) {
        test::TempDir dir;
        Outcome r = run(dir, "", environment);
        EXPECT_EQ(r.exitCode, 1) << environment;
        EXPECT_EQ(r.out, "") << environment;
        EXPECT_EQ(r.err.rfind("vantorin: VANTORIN_HOST=window but no display can be used (", 0), 0u) << r.err;
        EXPECT_EQ(countLines(r.err), 1) << r.err;
    }
}

TEST(HostEdges, AnAutomaticChoiceWithoutADisplayRunsHeadless) {
    REQUIRE_DATA();
    test::TempDir dir;
    linkData(dir);
    Outcome r = run(dir, "", kEscape + " VANTORIN_HOST= DISPLAY=:97 SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.rfind("vantorin: no display can be used (", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("; running headless\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
    EXPECT_NE(r.out.find("Thank you for watching"), std::string::npos) << "ran to the closing screen";
}

// An output that fails during the run stops it at the first failed write: /dev/full takes the
// WAV but none of its bytes; a folder stands where the fourth frame's PNG should go.
TEST(HostEdges, AnOutputThatFailsMidRunStopsTheRun) {
    REQUIRE_DATA();
    struct Case {
        const char* environment;
        const char* line;
    };
    const Case cases[] = {
        {"VANTORIN_WAV=/dev/full", "vantorin: could not write /dev/full (No space left on device)\n"},
        {"VANTORIN_FRAMES=frames", "vantorin: could not write frames/frame_000003.png\n"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        linkData(dir);
        std::filesystem::create_directories(dir.file("frames/frame_000003.png"));
        Outcome r = run(dir, "", c.environment);
        EXPECT_EQ(r.exitCode, 1) << c.environment;
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out.find("Thank you for watching"), std::string::npos) << "stopped before the end";
    }
}

TEST(HostEdges, CaptureNamesAreNeverOptions) {
    REQUIRE_DATA();
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    for (const char* name : {"-version.mkv", "-i.mp4", "a:b.mp4"}) {
        test::TempDir dir;
        linkData(dir);
        Outcome r = run(dir, "", kEscape + " VANTORIN_CAPTURE=" + name);
        EXPECT_EQ(r.exitCode, 0) << name << r.err;
        EXPECT_EQ(r.err, "") << name;
        EXPECT_EQ(videoEntry(dir.file(name), "codec_name"), "h264") << name;
        EXPECT_EQ(leftovers(dir, {name}), std::vector<std::string>{}) << name;
    }
}

// A WAV that the sound kit never wrote, because the sound set-up picked no sound (or, in a
// window, SDL audio played it), is named in one line rather than missing without a word.
TEST(HostEdges, AWavThatNothingWroteIsNamed) {
    REQUIRE_DATA();
    test::TempDir dir;
    linkData(dir);
    std::ofstream(dir.file("answers.txt")) << "2\n";  // device: no sound; the rest by default
    Outcome r = run(dir, "-soundconfig", kEscape + " VANTORIN_WAV=sound.wav", "answers.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "vantorin: nothing was written to sound.wav (the sound kit's wave writer did not run)\n");
    EXPECT_EQ(leftovers(dir, {"answers.txt"}), std::vector<std::string>{}) << "the file the start created is gone";
}

// Links planted beside the capture under names its temporaries could take (the capture's name
// with the temporary's ending) are never written through: the files they point at stay as they
// were, and the links stay links.
TEST(HostEdges, ACaptureNeverWritesThroughLinksBesideIt) {
    REQUIRE_DATA();
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    linkData(dir);
    const std::vector<std::string> planted = {"run.mp4.audio.wav", "run.mp4.video.mkv"};
    for (const std::string& name : planted) {
        std::ofstream(dir.file(name + ".kept")) << "kept";
        std::filesystem::create_symlink(name + ".kept", dir.file(name));
    }
    Outcome r = run(dir, "", "VANTORIN_KEYS=esc@3 VANTORIN_CAPTURE=run.mp4");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(videoEntry(dir.file("run.mp4"), "codec_name"), "h264");
    for (const std::string& name : planted) {
        EXPECT_EQ(test::readAll(dir.file(name + ".kept")), "kept") << name;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
    }
    EXPECT_EQ(leftovers(dir, {"run.mp4", planted[0], planted[1], planted[0] + ".kept", planted[1] + ".kept"}),
              std::vector<std::string>{});
}

// ffmpeg knows no format for the name: nothing is written, and the run says so and fails.
TEST(HostEdges, ACaptureThatCannotBeWrittenFailsTheRun) {
    REQUIRE_DATA();
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    linkData(dir);
    Outcome r = run(dir, "", kEscape + " VANTORIN_CAPTURE=run.unknown");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("vantorin: ffmpeg could not write run.unknown\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Thank you for watching"), std::string::npos) << "the demo itself ran to its end";
    EXPECT_EQ(leftovers(dir, {}), std::vector<std::string>{});
}

// SIGTERM in the middle of a headless capture. The program is held at its eleventh present by a
// FIFO in place of that frame's PNG: it writes the picture into the FIFO while the test sends the
// signal, so the signal always lands mid-run, and the run ends at its next poll.
TEST(HostEdges, SigtermDuringACaptureLeavesAPlayableFile) {
    REQUIRE_DATA();
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    linkData(dir);
    std::filesystem::create_directory(dir.file("frames"));
    const std::string fifo = dir.file("frames/frame_000010.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int pid = test::startProgram(dir, "", "VANTORIN_CAPTURE=run.mp4 VANTORIN_FRAMES=frames");
    ASSERT_GT(pid, 0);
    // A safety net only: the program reaches the FIFO within seconds.
    pollfd waiting{reader, POLLIN, 0};
    bool reached = poll(&waiting, 1, 120000) == 1;
    EXPECT_TRUE(reached) << "the program never wrote its eleventh frame";
    kill(pid_t(pid), SIGTERM);
    fcntl(reader, F_SETFL, 0);
    char buffer[4096];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
    Outcome r = test::finishProgram(dir, pid);
    ASSERT_TRUE(reached);

    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Thank you for watching"), std::string::npos) << "ended mid-run";
    EXPECT_EQ(videoEntry(dir.file("run.mp4"), "codec_name"), "h264");
    const std::string frames = videoEntry(dir.file("run.mp4"), "nb_frames");
    EXPECT_GE(std::atoi(frames.c_str()), 10) << "the refreshes up to the signal are in the video";
    EXPECT_EQ(leftovers(dir, {"run.mp4", "frames"}), std::vector<std::string>{});
    EXPECT_EQ(processesMentioning(dir.path()), 0) << "no ffmpeg left behind";
}

// Ctrl+C at the sound set-up menu, before the run has anything to finish: the program ends at
// once, by the signal, instead of waiting in its console read for an answer, and the outputs it
// had opened for the run, still empty, go with it. Its console is a pair of FIFOs, so the test
// knows when the question is asked.
TEST(HostEdges, CtrlCAtTheSoundMenuEndsAtOnce) {
    for (const std::string outputs : {"", "VANTORIN_WAV=sound.wav", "VANTORIN_CAPTURE=run.mp4"}) {
        if (outputs.find("CAPTURE") != std::string::npos && !haveFfmpeg()) continue;
        test::TempDir dir;
        const std::string in = dir.file("in.fifo"), out = dir.file("out.fifo");
        ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
        std::string command = "cd '" + dir.path() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY VANTORIN_HOST=headless " +
                              outputs + " '" + VANTORIN_PROGRAM + "' -soundconfig <in.fifo >out.fifo 2>err.txt";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        int reader = open(out.c_str(), O_RDONLY | O_NONBLOCK);
        int writer = open(in.c_str(), O_WRONLY);  // the program's stdin, kept open and silent
        ASSERT_GE(reader, 0);
        ASSERT_GE(writer, 0);
        // Reads the program's output until `wanted` shows (empty: until it ends). The time-out is
        // a safety net only: each wait ends at once unless the program is broken.
        std::string printed;
        auto readUntil = [reader, &printed](const char* wanted) {
            pollfd waiting{reader, POLLIN, 0};
            while (poll(&waiting, 1, 60000) == 1) {
                char buffer[256];
                ssize_t got = read(reader, buffer, sizeof buffer);
                if (got <= 0) return *wanted == 0 && got == 0;
                printed.append(buffer, size_t(got));
                if (*wanted && printed.find(wanted) != std::string::npos) return true;
            }
            return false;
        };
        const bool asked = readUntil("Choice [");
        EXPECT_TRUE(asked) << outputs << ": " << printed;
        kill(pid, SIGINT);
        const bool ended = asked && readUntil("");
        EXPECT_TRUE(ended) << outputs << ": still waiting for an answer";
        if (!ended) kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(reader);
        close(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << outputs << ": status " << status;
        EXPECT_EQ(printed.find("Initializing graphics"), std::string::npos) << outputs;
        EXPECT_EQ(leftovers(dir, {"in.fifo", "out.fifo"}), std::vector<std::string>{}) << outputs;
    }
}

}  // namespace
