// Fuzz target: open the input as an archive and read every member in every way the layer offers.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_file.h"
#include "pack/archive.h"
#include "pack/pack_file.h"

namespace {

// Every fourth way of reading starts from a position set by ZPfseek, since each pass leaves the
// member wherever it stopped.
void readEveryWay(PackEntry* entry, const char* mode) {
    PackFile* file = openMember(entry, mode);
    if (!file) return;
    uint8_t chunk[5000];
    size_t total = 0;
    for (size_t got; (got = ZPfread(chunk, 1, sizeof chunk, file)) > 0;) total += got;
    if (total != entry->size) __builtin_trap();  // every opened member reads to its size

    ZPfseek(file, 0, SEEK_SET);
    int count = 0;
    // The byte pushed back at count 61 returns as count 62, which is not a multiple of 61, so the
    // loop still reaches the end.
    for (int c; (c = ZPgetc(file)) != -1;)
        if (++count % 61 == 0) ZPungetc(c, file);

    ZPfseek(file, long(entry->size / 2), SEEK_SET);
    char line[300];
    while (ZPfgets(line, sizeof line, file)) {}

    // In a member shorter than 7 bytes this aims before the start; the result is ignored, and the
    // later seek to 0 sets the position again.
    ZPfseek(file, -7, SEEK_END);
    ZPfseek(file, 3, SEEK_CUR);
    int a, b;
    ZPfseek(file, 0, SEEK_SET);
    // A result of 0 also ends the loop, because text that is not a number stays unread and would
    // stop every later call too.
    while (ZPfscanf(file, "%d %d", &a, &b) > 0) {}
    ZPfclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".dat", data, size);
    {
        // The inner block ends the archive's lifetime before its file is removed.
        PackArchive archive;
        if (archive.open(path.c_str())) {
            for (int i = 0; i < archive.entryCount; ++i) {
                readEveryWay(&archive.directory[i], "rb");
                readEveryWay(&archive.directory[i], "r");
            }
            PackArchive::findEntry("font.raw");
        }
    }
    std::remove(path.c_str());
    return 0;
}
