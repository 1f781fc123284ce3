// zpack: builds, lists and extracts archives.
//   zpack create ARCHIVE FILE...   members named after the files' upper-cased base names
//   zpack list ARCHIVE             one line per record in chain order
//   zpack extract ARCHIVE DIR      every member into DIR, read back through the archive reader
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pack/archive.h"
#include "pack/pack_file.h"
#include "packer/archive_writer.h"

namespace {

constexpr size_t maxNameLength = 255;
constexpr uint64_t maxArchiveSize = 0x7FFFFFFF;  // the reader works with signed 32-bit offsets

// Returns the exit code, so callers can write return fail(...); extract instead keeps the value
// and goes on to the next member.
int fail(const std::string& message) {
    std::fprintf(stderr, "zpack: %s\n", message.c_str());
    return 1;
}

bool readWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The streambuf iterators copy raw bytes, whitespace included; an empty file gives an empty
    // vector and still counts as read.
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// A failed open leaves the stream in a failed state, the write then does nothing and flush reports
// it, so the one check at the end covers opening, writing and flushing. An existing file is
// replaced.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// Members are gathered in memory and the archive is written last, so an unreadable file or a bad
// name leaves an existing archive as it was.
int create(const std::string& archivePath, const std::vector<std::string>& files) {
    std::vector<ArchiveMember> members;
    std::set<std::string> names;
    uint64_t total = 0;
    for (const std::string& path : files) {
        std::vector<uint8_t> content;
        if (!readWhole(path, &content)) return fail("cannot read " + path);
        std::string name = memberName(path);
        if (name.empty() || name.size() > maxNameLength) return fail("bad member name for " + path);
        // Compared after memberName, so files from different folders clash when their base names
        // match.
        if (!names.insert(name).second) return fail("duplicate member name " + name);
        members.push_back(makeMember(name, content));
        // The sum is 64-bit and tested after each member, so an oversized set stops here, before
        // layoutArchive builds the whole image.
        total += members.back().data.size() + name.size() + 18;
        if (total > maxArchiveSize) return fail("archive too large");
    }
    if (!writeWhole(archivePath, layoutArchive(members))) return fail("cannot write " + archivePath);
    return 0;
}

int list(const std::string& archivePath) {
    PackArchive archive;
    if (!archive.open(archivePath.c_str())) return fail("not a readable archive: " + archivePath);
    // The directory holds the records in reverse, so counting down gives chain order.
    for (int i = archive.entryCount - 1; i >= 0; --i) {
        const PackEntry& entry = archive.directory[i];
        std::printf("%-24s %10u %s\n", entry.name.c_str(), unsigned(entry.size), entry.packed ? "packed" : "stored");
    }
    return 0;
}

// A member name that stays inside the target folder.
bool safeFileName(const std::string& name) {
    // Without separators or a colon the name is a single path component; an absolute one would
    // make the path operator / in extract drop the folder. "A..B" passes, ".." does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// A bad member does not end the run: the rest are still extracted, and the exit code is 1 if any
// of them failed.
int extract(const std::string& archivePath, const std::string& folder) {
    PackArchive archive;
    if (!archive.open(archivePath.c_str())) return fail("not a readable archive: " + archivePath);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail("cannot create " + folder);
    int result = 0;
    for (int i = archive.entryCount - 1; i >= 0; --i) {
        PackEntry& entry = archive.directory[i];
        if (!safeFileName(entry.name)) {
            result = fail("skipped unsafe member name " + entry.name);
            continue;
        }
        PackFile* file = openMember(&entry, "rb");
        if (!file) {
            result = fail("damaged member " + entry.name);
            continue;
        }
        // Zero-filled at full size, so after a short read the file is still written with its tail
        // as zeros: 60 of 100 bytes read leaves 40 zeros, a message and exit code 1.
        std::vector<uint8_t> content(entry.size);
        size_t read = ZPfread(content.data(), 1, content.size(), file);
        ZPfclose(file);
        if (read != content.size()) result = fail("short member " + entry.name);
        if (!writeWhole((std::filesystem::path(folder) / entry.name).string(), content))
            result = fail("cannot write " + entry.name);
    }
    return result;
}

int usage() {
    std::fputs("usage: zpack create ARCHIVE FILE...\n"
               "       zpack list ARCHIVE\n"
               "       zpack extract ARCHIVE DIR\n",
               stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1];
    // With no FILE the range is empty and create runs with no members; list and extract insist on
    // their exact argument count.
    if (command == "create") return create(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (command == "list" && argc == 3) return list(argv[2]);
    if (command == "extract" && argc == 4) return extract(argv[2], argv[3]);
    return usage();
}
