#pragma once
// Laying out an archive: the members' data from offset 0 in the given order, then the directory
// header, then the records chained in the same order, then the trailer. The reader lets the last
// record of a name win.
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveMember {
    std::string name;
    int packedFlag = 0;         // written as one byte; nonzero = packed
    uint32_t size = 0;          // content length after unpacking
    std::vector<uint8_t> data;  // the bytes in the archive
};

// A member of that name holding content, packed when that is smaller.
ArchiveMember makeMember(const std::string& name, const std::vector<uint8_t>& content);

// The whole archive file. The unused record field holds the data's length in the archive.
std::vector<uint8_t> layoutArchive(const std::vector<ArchiveMember>& members);

// The member name for a file path: its base name with a..z upper-cased.
std::string memberName(const std::string& path);
