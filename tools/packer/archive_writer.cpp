// Archive layout for the writer.
#include "packer/archive_writer.h"

#include <filesystem>

#include "packer/member_coder.h"

namespace {

constexpr char magic[] = "Zenopack data file";
constexpr uint32_t endOfChain = 0xFFFFFFFFu;
constexpr uint16_t version = 1;

// Writes the low bytes first and drops whatever does not fit: 0x1234 in 2 bytes gives 34 12.
void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

ArchiveMember makeMember(const std::string& name, const std::vector<uint8_t>& content) {
    CodedMember coded = codeMember(content);
    return {name, coded.packed ? 1 : 0, uint32_t(content.size()), std::move(coded.data)};
}

std::vector<uint8_t> layoutArchive(const std::vector<ArchiveMember>& members) {
    std::vector<uint8_t> out;
    std::vector<uint32_t> dataOffsets;
    for (const ArchiveMember& member : members) {
        // Offsets are noted while the data goes out, because the records that need them come
        // later.
        dataOffsets.push_back(uint32_t(out.size()));
        out.insert(out.end(), member.data.begin(), member.data.end());
    }
    uint32_t directoryOffset = uint32_t(out.size());
    // The first record follows the directory header, 2 bytes of version and 4 of offset.
    uint32_t recordOffset = directoryOffset + 6;
    putLittle(out, version, 2);
    putLittle(out, members.empty() ? endOfChain : recordOffset, 4);
    for (size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& member = members[i];
        // A record has 17 fixed bytes (4 + 1 + 4 + 4 + 4), the name and a zero. Advancing first
        // makes recordOffset point at the next record: with the directory at 100, a 5-letter name
        // at 106 links to 129.
        recordOffset += uint32_t(17 + member.name.size() + 1);
        putLittle(out, i + 1 < members.size() ? recordOffset : endOfChain, 4);
        putLittle(out, uint32_t(member.packedFlag), 1);
        putLittle(out, member.size, 4);
        putLittle(out, uint32_t(member.data.size()), 4);
        putLittle(out, dataOffsets[i], 4);
        out.insert(out.end(), member.name.begin(), member.name.end());
        out.push_back(0);
    }
    // The text goes in without its terminating zero, so the trailer has a fixed size of 18 + 4
    // bytes and the directory can be found from the file's end.
    out.insert(out.end(), magic, magic + sizeof(magic) - 1);
    putLittle(out, directoryOffset, 4);
    return out;
}

std::string memberName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name;
}
