/*
 * Finds, starts and waits for child programs. An argument vector and a set of descriptors go into
 * posix_spawnp, and the process id that comes back is what waitProcess takes to reap the child.
 * Nothing is kept between calls, so the caller holds the id until it has waited.
 */
#include "host/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace pc {

bool programAvailable(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        size_t colon = dirs.find(':');
        // With "/usr/bin:/bin" the first pass tests /usr/bin and drops nine characters, colon
        // included; the second tests /bin and, finding no colon, ends the search.
        std::string dir(dirs.substr(0, colon));
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

int spawnProcess(const std::vector<std::string>& argv, int stdinFd, const std::vector<int>& passed) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, stdinFd);
    }
    // Copies above every target first, so that no copy lands on a descriptor still to be read.
    std::vector<int> copies;
    for (size_t i = 0; i < passed.size(); ++i) {
        // Two passed descriptors have targets 3 and 4, so copies start at 6; close-on-exec leaves
        // the child only the targets.
        copies.push_back(fcntl(passed[i], F_DUPFD_CLOEXEC, kFirstPassedFd + int(passed.size()) + 1));
        posix_spawn_file_actions_adddup2(&actions, copies.back(), kFirstPassedFd + int(i));
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own id its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (int copy : copies) {
        if (copy >= 0) close(copy);
    }
    return failed ? -1 : int(pid);
}

int waitProcess(int pid) {
    int status = 0;
    // A signal handler can interrupt the wait; the child has not ended then, so the wait is
    // repeated.
    while (waitpid(pid_t(pid), &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pc
