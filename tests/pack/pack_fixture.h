#pragma once
// Shared helpers of the pack tests: a temporary folder, archives written into it, handles that
// close themselves.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pack/archive.h"
#include "pack/pack_file.h"
#include "packer/archive_writer.h"

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text);
Bytes readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes);

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Makes a folder the working directory for its lifetime.
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDir() { std::filesystem::current_path(previous_); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    std::filesystem::path previous_;
};

enum class Coding { stored, packed, chosen };
const char* codingName(Coding coding);

// A member holding content, stored, packed, or as the writer chooses.
ArchiveMember codedMember(const std::string& name, const Bytes& content, Coding coding);

using Handle = std::unique_ptr<PackFile, int (*)(PackFile*)>;
Handle openHandle(const std::string& name, const char* mode);

// Reads from the current position to the end with ZPfread.
Bytes readRest(PackFile* file);

// Little-endian access to archive bytes, for patching records.
uint32_t getLittle(const Bytes& bytes, size_t at);
void putLittle(Bytes& bytes, size_t at, uint32_t value);
uint32_t directoryOffsetOf(const Bytes& archive);
uint32_t firstRecordOf(const Bytes& archive);
