/*
 * Checks, opens and cleans up the files and folders a run writes to. Each check builds a problem
 * text, where an empty one means success, and refusal() turns any other into the error line.
 * openOutputFile and createTemporary fill an OutputFile, and setCreated also notes a new file in
 * gCreated, where removeUnwrittenOutputs can find it from a signal handler. close() and remove()
 * settle whether the name goes, then release() gives up slot and descriptor.
 */
#include "host/output_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace pc {

// The files created here and not yet closed, for a signal that ends the program at once.
struct CreatedFile {
    // -1 marks a free slot; path counts only while this is 0 or more.
    std::atomic<int> fd{-1};
    char path[PATH_MAX];
};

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

// Unlinks `path` while it still names the open file `fd`, so that whatever took the name stays;
// only when `emptyOnly`, when that file also holds nothing. Async-signal-safe.
void unlinkIfStill(const char* path, int fd, bool emptyOnly) {
    // lstat does not follow a symbolic link, so a link that took the name is left alone; device
    // and inode together identify the file.
    struct stat own, named;
    if (fstat(fd, &own) != 0 || (emptyOnly && (!S_ISREG(own.st_mode) || own.st_size != 0))) return;
    if (lstat(path, &named) == 0 && own.st_dev == named.st_dev && own.st_ino == named.st_ino) unlink(path);
}

CreatedFile gCreated[4];

// Returns null when all four slots are taken; the file then works as usual but is not noted.
CreatedFile* noteCreated(int fd, const std::string& path) {
    if (path.size() >= PATH_MAX) return nullptr;  // no such name opens
    for (CreatedFile& slot : gCreated) {
        if (slot.fd.load() >= 0) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // Stored after the path, so that a handler that sees the descriptor also sees the whole
        // name.
        slot.fd.store(fd);
        return &slot;
    }
    return nullptr;
}

}  // namespace

bool prepareFramesDir(const std::string& dir, std::string& error) {
    std::error_code failure;
    // A folder that exists already is no failure here, so its permissions still need the check
    // below.
    std::filesystem::create_directories(dir, failure);
    std::string problem;
    if (failure) problem = "cannot create that folder (" + failure.message() + ")";
    else if (std::string wrong = folderProblem(dir); !wrong.empty()) problem = "the folder " + wrong;
    if (problem.empty()) return true;
    error = refusal("VANTORIN_FRAMES", dir, problem);
    return false;
}

bool checkOutputFile(const char* name, const std::string& path, OutputKind kind, std::string& error) {
    const bool withTemporaries = kind == OutputKind::withTemporaries;
    std::string problem;
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    // ENOENT alone means a new file; any other error refuses the path.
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
        // A bare name such as "out.wav" has an empty parent, which means the current folder.
        if (folder.empty()) folder = ".";
        if (std::string wrong = folderProblem(folder); !wrong.empty()) problem = "its folder \"" + folder + "\" " + wrong;
    }
    if (problem.empty()) return true;
    error = refusal(name, path, problem);
    return false;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this == &other) return *this;
    // The file held so far is finished with first; other is left with -1 and no slot, so its
    // destructor does nothing.
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    created_ = other.created_;
    noted_ = std::exchange(other.noted_, nullptr);
    return *this;
}

// Does not close a file already held: both callers call close() first.
void OutputFile::setCreated(int fd, std::string path) {
    fd_ = fd;
    path_ = std::move(path);
    created_ = true;
    noted_ = noteCreated(fd_, path_);
}

uint64_t OutputFile::size() const {
    struct stat st;
    return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
}

// Unlike size() == 0, this is false for a device, a FIFO or a closed object.
bool OutputFile::empty() const {
    struct stat st;
    return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

void OutputFile::close() {
    if (fd_ < 0) return;
    // Done while the descriptor is open, because the file's identity and size are read through it.
    if (created_) unlinkIfStill(path_.c_str(), fd_, true);
    release();
}

void OutputFile::remove() {
    if (fd_ < 0) return;
    unlinkIfStill(path_.c_str(), fd_, false);
    release();
}

void OutputFile::release() {
    // The slot is freed before the descriptor is closed, since the number may be reused at once
    // and a handler would then look at another file.
    if (noted_) std::exchange(noted_, nullptr)->fd.store(-1);
    ::close(std::exchange(fd_, -1));
}

void removeUnwrittenOutputs() {
    for (CreatedFile& slot : gCreated) {
        if (int fd = slot.fd.load(); fd >= 0) unlinkIfStill(slot.path, fd, true);
    }
}

bool openOutputFile(const char* name, const std::string& path, OutputFile& file, std::string& error) {
    file.close();
    if (!checkOutputFile(name, path, OutputKind::orDevice, error)) return false;
    // Not blocking: a FIFO without a reader fails at once instead of holding the start for ever.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool created = true;
    // O_EXCL shows whether this call made the file, which decides if it goes to setCreated; EEXIST
    // leads to a plain open instead.
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = open(path.c_str(), flags);
    }
    if (fd < 0) {
        error = refusal(name, path, std::string(created ? "cannot be created" : "cannot be written") + reason(errno));
        return false;
    }
    // From here writes wait as usual; left non-blocking, a full pipe would fail them with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (created) {
        file.setCreated(fd, path);
    } else {
        file.fd_ = fd;
        file.path_ = path;
    }
    return true;
}

bool createTemporary(const char* name, const std::string& beside, const char* suffix, OutputFile& file,
                     std::string& error) {
    file.close();
    std::string path = beside + ".XXXXXX" + suffix;
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back(0);
    // mkostemps overwrites the six X in place, hence the writable buffer, and needs the suffix
    // length to find them: 10 for ".audio.wav".
    int fd = mkostemps(buffer.data(), int(std::strlen(suffix)), O_CLOEXEC);
    if (fd < 0) {
        error = refusal(name, beside, "its temporary \"" + path + "\" cannot be created" + reason(errno));
        return false;
    }
    file.setCreated(fd, buffer.data());
    return true;
}

}  // namespace pc
