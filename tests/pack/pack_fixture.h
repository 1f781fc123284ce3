#pragma once
// Shared helpers of the pack tests: archives written into a temporary folder, handles that
// close themselves.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pack/archive.h"
#include "pack/pack_file.h"
#include "packer/archive_writer.h"
#include "support/temp_dir.h"

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text);
Bytes readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes);

using test::CurrentDir;
using test::TempDir;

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
