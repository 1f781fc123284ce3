#pragma once
// The real program as a child process, run in a test's folder on the generated data.
#include <string>

#include "support/temp_dir.h"

namespace test {

extern const std::string kBanner;    // what the program prints before the sound start-up
extern const std::string kGraphics;  // the line before the display start-up

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out, err;
};

std::string readAll(const std::string& path);

// Starts the program in `dir` headless, without a display, with `environment` (NAME=value
// words, which may override those) and stdin from `input` (a file in `dir`, or /dev/null);
// stdout and stderr go to out.txt and err.txt there. Returns its process id.
int startProgram(const TempDir& dir, const std::string& args, const std::string& environment = "",
                 const std::string& input = "/dev/null");

// Waits for a started program and collects what it printed.
Outcome finishProgram(const TempDir& dir, int pid);

inline Outcome run(const TempDir& dir, const std::string& args, const std::string& environment = "",
                   const std::string& input = "/dev/null") {
    return finishProgram(dir, startProgram(dir, args, environment, input));
}

// The data the program runs from: the archive and the three modules, linked into `dir`;
// `skip` names one file to leave out.
void linkData(const TempDir& dir, const std::string& skip = "");

}  // namespace test

#define REQUIRE_DATA()                                                                          \
    if (!std::filesystem::exists(std::string(VANTORIN_BINARY_DIR) + "/data/mod3.s3m"))             \
    GTEST_SKIP() << "no generated data: build the data and modules targets"
