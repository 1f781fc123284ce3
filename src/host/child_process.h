#pragma once
// Child processes started from an argument vector (never through a shell), for ffmpeg.
#include <string>
#include <vector>

namespace pc {

// Looks `program` up on PATH.
bool programAvailable(const std::string& program);

// The child's descriptor of passed[0] (see spawnProcess); passed[i] is this + i.
constexpr int kFirstPassedFd = 3;

// Starts argv[0] (looked up on PATH) with `stdinFd` as its standard input (-1: inherit) and
// `passed` as its descriptors from kFirstPassedFd on (reached as /proc/self/fd/N), in a
// process group of its own: a Ctrl-C at the terminal reaches only the demo, which then ends
// its children in order. Returns the process id, or -1.
int spawnProcess(const std::vector<std::string>& argv, int stdinFd, const std::vector<int>& passed = {});

// Waits for the child; its exit code, or -1 when it did not exit normally.
int waitProcess(int pid);

}  // namespace pc
