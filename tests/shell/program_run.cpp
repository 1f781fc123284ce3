/*
 * Runs the tested program as a child process in a test's own folder and collects its exit code and
 * output. Starting and finishing are separate steps, so a test can act on the live process in
 * between. Both need the same folder, because out.txt and err.txt there carry the output from one
 * to the other.
 */
#include "shell/program_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <gtest/gtest.h>

extern char** environ;

namespace test {

const std::string kBanner =
    "Vantorine demo for Dunmoral '96\n\n"
    "If you encounter any problems with sound, try option -soundconfig and\n"
    "if you have a FAST machine, you might like to try -vesa too :)\n\n"
    "Initializing system...\n"
    "  Initializing music...\n";
const std::string kGraphics = "  Initializing graphics...\n";

// A file that cannot be opened reads as "", the same as an empty one.
std::string readAll(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// `environment` and `args` stay unquoted so the shell splits them into words; `environment`
// follows the defaults, so its VANTORIN_HOST or DISPLAY wins. `input` is resolved inside the
// folder.
int startProgram(const TempDir& dir, const std::string& args, const std::string& environment, const std::string& input) {
    // exec all the way down, so that the process id is the program's own.
    std::string command = "cd '" + dir.path() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY VANTORIN_HOST=headless " +
                          environment + " '" + VANTORIN_PROGRAM + "' " + args + " <'" + input + "' >out.txt 2>err.txt";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return int(pid);
}

Outcome finishProgram(const TempDir& dir, int pid) {
    Outcome r;
    int status = 0;
    // A signal can interrupt the wait, which then starts again.
    while (pid > 0 && waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
    }
    // -1 covers a failed start and death by signal; without the pid test, the untouched status 0
    // would pass for success.
    r.exitCode = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readAll(dir.file("out.txt"));
    r.err = readAll(dir.file("err.txt"));
    return r;
}

// With `skip` "mod2.s3m", the other three are linked. A failed assertion returns from here only,
// not from the calling test.
void linkData(const TempDir& dir, const std::string& skip) {
    for (const char* name : {"vantorin.dat", "mod1.s3m", "mod2.s3m", "mod3.s3m"}) {
        if (name == skip) continue;
        std::string from = std::string(VANTORIN_BINARY_DIR) + "/data/" + name;
        ASSERT_EQ(symlink(from.c_str(), dir.file(name).c_str()), 0) << from;
    }
}

}  // namespace test
