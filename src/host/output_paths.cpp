#include "host/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pc {
namespace {

std::string refusal(const char* name, const std::string& path, const std::string& problem) {
    return "bad " + std::string(name) + "=\"" + path + "\": " + problem;
}

std::string reason(int error) { return std::string(" (") + std::strerror(error) + ")"; }

// Empty when `folder` is a folder the run can create files in, else what is wrong with it.
std::string folderProblem(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return "cannot be used" + reason(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "cannot be written" + reason(errno);
    return "";
}

}  // namespace

bool prepareFramesDir(const std::string& dir, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    std::string problem;
    if (failure) problem = "cannot create that folder (" + failure.message() + ")";
    else if (std::string wrong = folderProblem(dir); !wrong.empty()) problem = "the folder " + wrong;
    if (problem.empty()) return true;
    error = refusal("VANTORIN_FRAMES", dir, problem);
    return false;
}

bool checkOutputFile(const char* name, const std::string& path, OutputFile kind, std::string& error) {
    const bool withTemporaries = kind == OutputFile::withTemporaries;
    std::string problem;
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        problem = "cannot be used" + reason(errno);
    } else if (exists && S_ISDIR(st.st_mode)) {
        problem = "is a folder";
    } else if (exists && !S_ISREG(st.st_mode) && withTemporaries) {
        problem = "is not a regular file";
    } else if (exists && access(path.c_str(), W_OK) != 0) {
        problem = "cannot be written" + reason(errno);
    } else if (!exists || withTemporaries) {
        std::string folder = std::filesystem::path(path).parent_path().string();
        if (folder.empty()) folder = ".";
        if (std::string wrong = folderProblem(folder); !wrong.empty()) problem = "its folder \"" + folder + "\" " + wrong;
    }
    if (problem.empty()) return true;
    error = refusal(name, path, problem);
    return false;
}

}  // namespace pc
