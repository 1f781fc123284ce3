#pragma once
// The places a run writes to, checked with the other settings before the demo starts, so that
// a bad path is one refusal line rather than a failure halfway through the run.
#include <cstdint>
#include <string>
#include <utility>

namespace pc {

// Creates the frames folder if needed. False with a `bad VANTORIN_FRAMES=...` error when it
// cannot be created or written.
bool prepareFramesDir(const std::string& dir, std::string& error);

// What a file the run writes may be.
enum class OutputKind {
    orDevice,         // a new or existing file, or a device such as /dev/null (the WAV)
    withTemporaries,  // a new or regular file whose temporaries go beside it (the capture)
};

// A file the run will create or overwrite: not a folder, writable when it exists, in a folder
// that can be written when it is new or has temporaries. False with a `bad NAME=...` error.
bool checkOutputFile(const char* name, const std::string& path, OutputKind kind, std::string& error);

struct CreatedFile;

// A file the run writes, opened when the settings are checked and written through this
// descriptor only, so what was checked is what gets written whatever its name comes to mean.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile() { close(); }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }
    // Bytes in the file; 0 for a device or FIFO.
    uint64_t size() const;
    // A regular file that holds no byte.
    bool empty() const;

    // Closes it. A file that was created here and holds nothing goes too.
    void close();
    // Removes the name and closes the file (a temporary, or an output that would not play).
    void remove();

private:
    friend bool openOutputFile(const char*, const std::string&, OutputFile&, std::string&);
    friend bool createTemporary(const char*, const std::string&, const char*, OutputFile&, std::string&);
    void setCreated(int fd, std::string path);
    void release();

    int fd_ = -1;
    std::string path_;
    bool created_ = false;
    CreatedFile* noted_ = nullptr;  // where removeUnwrittenOutputs finds it
};

// Opens `path` for writing as checkOutputFile(orDevice) allows, without waiting for a FIFO's
// reader (one without a reader is refused) and without truncating it. False with a
// `bad NAME=...` error.
bool openOutputFile(const char* name, const std::string& path, OutputFile& file, std::string& error);

// What close() does to every open OutputFile that was created here, for a signal that ends the
// program at once: the files that hold nothing go. Async-signal-safe.
void removeUnwrittenOutputs();

// Creates a new file named `beside` + a unique part + `suffix`, never one that exists (a link
// planted under the name would redirect what is written). False with a `bad NAME=...` error.
bool createTemporary(const char* name, const std::string& beside, const char* suffix, OutputFile& file,
                     std::string& error);

}  // namespace pc
