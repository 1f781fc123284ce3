// Reading the archive's trailer and directory, and looking names up.
#include "pack/archive.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/open_for_reading.h"

// Archives stay linked from construction to destruction, open or not, so a walk must skip those
// without a file.
PackArchive* archiveList = nullptr;

namespace {

constexpr char magic[] = "Zenopack data file";
constexpr long magicLength = sizeof(magic) - 1;
// The file's last 22 bytes: 18 characters of text, then the directory offset.
constexpr long trailerLength = magicLength + 4;
constexpr uint32_t endOfChain = 0xFFFFFFFFu;
constexpr long recordFixedLength = 17;  // next, flag, size, unused, offset
constexpr size_t maxNameLength = 255;

// Puts the least significant byte first whatever the host's byte order: 34 12 (hex) reads as
// 0x1234. At the end of the file *value stays unset.
bool readLittle(FILE* file, int bytes, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        int c = std::fgetc(file);
        if (c == EOF) return false;
        v |= uint32_t(c) << (8 * i);
    }
    *value = v;
    return true;
}

// Each reader returns null when it read what it should, else what is wrong with the file.
const char* readRecord(FILE* file, long fileLength, uint32_t at, uint32_t* nextRecord, PackEntry* entry) {
    constexpr const char* outside = "a directory record lies outside the file";
    // Added in 64 bits, since a 32-bit sum could wrap: 0xFFFFFFF0 + 17 would become 1 and pass.
    if (uint64_t(at) + recordFixedLength > uint64_t(fileLength)) return outside;
    if (std::fseek(file, long(at), SEEK_SET) != 0) return outside;
    uint32_t flag, unused;
    if (!readLittle(file, 4, nextRecord) || !readLittle(file, 1, &flag) || !readLittle(file, 4, &entry->size) ||
        !readLittle(file, 4, &unused) || !readLittle(file, 4, &entry->offset))
        return outside;
    entry->packed = int(flag);
    entry->name.clear();
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) return "a member name runs to the end of the file";
        if (c == 0) break;
        // Tested before appending, so 255 characters followed by the zero are accepted.
        if (entry->name.size() == maxNameLength) return "a member name is longer than 255 bytes";
        entry->name.push_back(char(c));
    }
    return nullptr;
}

// Reads the chain of records in chain order; refused when a record lies outside the file or the
// chain comes back to a record already read. Members' data is checked when they are opened.
const char* readDirectory(FILE* file, std::vector<PackEntry>* records) {
    if (std::fseek(file, 0, SEEK_END) != 0) return "its length cannot be found";
    long fileLength = std::ftell(file);
    // A failed ftell gives -1, which this length test refuses too.
    if (fileLength < trailerLength || std::fseek(file, fileLength - trailerLength, SEEK_SET) != 0)
        return "it is too short to be an archive";
    char text[magicLength];
    uint32_t directoryOffset, version, recordOffset;
    if (std::fread(text, 1, magicLength, file) != size_t(magicLength) || std::memcmp(text, magic, magicLength) != 0)
        return "it does not end in an archive trailer";
    // The 6 bytes are the 2-byte version and the 4-byte offset of the first record; an empty
    // directory has endOfChain there.
    if (!readLittle(file, 4, &directoryOffset) || uint64_t(directoryOffset) + 6 > uint64_t(fileLength) ||
        std::fseek(file, long(directoryOffset), SEEK_SET) != 0)
        return "its directory lies outside the file";
    if (!readLittle(file, 2, &version) || !readLittle(file, 4, &recordOffset)) return "its directory is cut short";
    if (version > 1) return "its version is above 1";
    std::unordered_set<uint32_t> seen;
    while (recordOffset != endOfChain) {
        // insert() reports false for an offset already read; without this test a looping chain
        // would add records without end.
        if (!seen.insert(recordOffset).second) return "its directory chain comes back on itself";
        PackEntry entry;
        uint32_t nextRecord;
        if (const char* problem = readRecord(file, fileLength, recordOffset, &nextRecord, &entry)) return problem;
        records->push_back(std::move(entry));
        recordOffset = nextRecord;
    }
    return nullptr;
}

}  // namespace

PackArchive::PackArchive() {
    next = archiveList;
    if (next) next->prev = this;
    archiveList = this;
}

// close() runs first, while the object is whole; then the neighbours, or the list head, are joined
// around it.
PackArchive::~PackArchive() {
    close();
    if (prev) prev->next = next;
    else archiveList = next;
    if (next) next->prev = prev;
}

int PackArchive::open(const char* path) {
    if (file) return 0;
    refusal.clear();
    struct stat st;
    file = pc::openForReading(path, st);
    if (!file) {
        // A missing file leaves refusal empty, which lets the caller tell it from an unusable one.
        if (errno != ENOENT) refusal = std::string("it cannot be opened: ") + std::strerror(errno);
        return 0;
    }
    const char* problem = S_ISDIR(st.st_mode) ? "it is a folder" : !S_ISREG(st.st_mode) ? "it is not a regular file" : nullptr;
    std::vector<PackEntry> records;
    if (!problem) problem = readDirectory(file, &records);
    // The error flag must be read before fclose() ends the stream.
    if (problem || std::ferror(file)) {
        // A failing disk shows as a file cut short: its own error says more.
        refusal = std::ferror(file) ? std::string("it cannot be read: ") + std::strerror(errno) : problem;
        std::fclose(file);
        file = nullptr;
        return 0;
    }
    entryCount = int(records.size());
    directory = std::make_unique<PackEntry[]>(records.size());
    for (int i = 0; i < entryCount; ++i) {
        // findEntry() stops at its first match, so reversing the chain makes the later of two
        // records with one name win: A, B, A is searched from the last A.
        directory[i] = std::move(records[records.size() - 1 - i]);
        directory[i].archive = this;
    }
    return 1;
}

// Destroys the entries, so pointers from findEntry(), and members opened through them, must not be
// used afterwards. The archive stays in the list and can be opened again.
int PackArchive::close() {
    if (!file) return 0;
    directory.reset();
    entryCount = 0;
    std::fclose(file);
    file = nullptr;
    return 1;
}

// Moves the shared stream to its end, so callers must seek before reading.
bool PackArchive::holds(const PackEntry& entry) const {
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return false;
    long length = std::ftell(file);
    // Sizes above INT_MAX are refused because member sizes and positions are handled as int.
    if (length < 0 || entry.offset > uint64_t(length) || entry.size > uint32_t(INT_MAX)) return false;
    uint64_t available = uint64_t(length) - entry.offset;
    // With 10 bytes left, a packed member may claim at most 80 content bytes, a stored one 10.
    return entry.packed ? entry.size <= 8 * available : entry.size <= available;
}

// Only the wanted name is raised to capitals; stored names compare as they are. The result points
// into the archive's own directory, so the caller must not free it.
PackEntry* PackArchive::findEntry(const char* name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (PackArchive* archive = archiveList; archive; archive = archive->next) {
        if (!archive->file) continue;
        for (int i = 0; i < archive->entryCount; ++i)
            if (archive->directory[i].name == upper) return &archive->directory[i];
    }
    return nullptr;
}
