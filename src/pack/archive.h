#pragma once
// The packed data file: a trailer with the magic text and the directory offset, a chained
// directory of member records, and the members' data. Every open archive takes part in name
// lookups, newest archive first.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class PackArchive;

struct PackEntry {
    uint32_t offset = 0;  // archive offset of the member's data (the code tree when packed)
    int packed = 0;       // the record's flag byte; nonzero = packed
    std::string name;
    uint32_t size = 0;    // content length after unpacking
    PackArchive* archive = nullptr;
};

class PackArchive {
public:
    FILE* file = nullptr;
    std::unique_ptr<PackEntry[]> directory;  // last record of the chain first
    int entryCount = 0;
    PackArchive* prev = nullptr;
    PackArchive* next = nullptr;
    // Why the last open found the file unusable, for the user; empty after a successful open,
    // and when there was no file at all (the assets then come from disk, as meant).
    std::string refusal;

    PackArchive();   // joins archiveList at its head
    ~PackArchive();  // closes and leaves archiveList
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    // 1 when the archive was read; 0 when already open, missing, not a regular file (a FIFO is
    // not waited on), not an archive, or its directory is damaged (a record outside the file, a
    // looping chain, a name without its zero). A member whose data runs past the end does not
    // sink the others: it fails to open.
    int open(const char* path);
    // 0 when not open; else drops the directory, closes the file and returns 1.
    int close();

    // Whether the entry's data lies inside the file: stored bytes up to its end, or at least one
    // code bit per content byte for a packed member.
    bool holds(const PackEntry& entry) const;

    // The newest entry of this name in the newest open archive; a..z compare as A..Z.
    static PackEntry* findEntry(const char* name);
};

// Every constructed archive, newest first.
extern PackArchive* archiveList;
