// Shared helpers of the pack tests.
#include "pack_fixture.h"

#include <fstream>
#include <iterator>

#include "packer/member_coder.h"

// Builds archive members, moves whole files in and out of memory, and reads or patches raw archive
// fields. codedMember fixes a member's coding, so a test can exercise either form, or leaves the
// choice to makeMember. openHandle and readRest go through the ZP calls, while getLittle and
// putLittle work on the bytes directly.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const char* codingName(Coding coding) {
    switch (coding) {
    case Coding::stored: return "stored";
    case Coding::packed: return "packed";
    case Coding::chosen: return "chosen";
    }
    return "";
}

ArchiveMember codedMember(const std::string& name, const Bytes& content, Coding coding) {
    switch (coding) {
    // The size field holds the unpacked length in both forms; only the number before it and the
    // payload differ.
    case Coding::stored: return {name, 0, uint32_t(content.size()), content};
    case Coding::packed: return {name, 1, uint32_t(content.size()), packContent(content)};
    case Coding::chosen: break;
    }
    return makeMember(name, content);
}

Handle openHandle(const std::string& name, const char* mode) { return Handle(ZPfopen(name.c_str(), mode), ZPfclose); }

Bytes readRest(PackFile* file) {
    Bytes out;
    uint8_t chunk[4096];
    size_t got;
    while ((got = ZPfread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + got);
    return out;
}

uint32_t getLittle(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void putLittle(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The last four bytes hold the directory's offset, so the archive needs at least that many.
uint32_t directoryOffsetOf(const Bytes& archive) { return getLittle(archive, archive.size() - 4); }

// Returns the four-byte value stored two bytes into the directory, not the position it is read
// from.
uint32_t firstRecordOf(const Bytes& archive) { return getLittle(archive, directoryOffsetOf(archive) + 2); }
