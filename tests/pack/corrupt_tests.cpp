// Damaged archives: every truncation and bit flip of a real archive is refused or reads cleanly.
#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace {

Bytes realArchive() {
    Bytes texture(700);
    for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint8_t((i * i) % 5 == 0 ? i : 3);
    return layoutArchive({makeMember("TEX.RAW", texture), makeMember("GREETS.TXT", bytesOf("hi\r\n1 2\r\n---\r\n")),
                          makeMember("ZERO", Bytes(300, 0)), makeMember("EMPTY", {})});
}

// Opens the bytes as an archive and reads every member two ways. An opened member must yield
// exactly its size, the same bytes through ZPgetc as through ZPfread.
int openAndReadAll(const TempDir& dir, const Bytes& bytes) {
    writeFileBytes(dir.file("c.dat"), bytes);
    PackArchive archive;
    if (!archive.open(dir.file("c.dat").c_str())) return 0;
    for (int i = 0; i < archive.entryCount; ++i) {
        PackEntry* entry = &archive.directory[i];
        Handle file(openMember(entry, "rb"), ZPfclose);
        if (!file) continue;
        Bytes read = readRest(file.get());
        EXPECT_EQ(read.size(), entry->size);
        ZPfseek(file.get(), 0, SEEK_SET);
        Bytes again;
        for (int c; (c = ZPgetc(file.get())) != -1;) again.push_back(uint8_t(c));
        EXPECT_EQ(again, read);
    }
    return 1;
}

TEST(CorruptArchive, EveryTruncationIsRefused) {
    TempDir dir;
    const Bytes whole = realArchive();
    ASSERT_EQ(openAndReadAll(dir, whole), 1);
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(openAndReadAll(dir, Bytes(whole.begin(), whole.begin() + long(length))), 0) << length;
}

TEST(CorruptArchive, EveryBitFlipIsRefusedOrReadsCleanly) {
    TempDir dir;
    const Bytes whole = realArchive();
    const size_t directory = directoryOffsetOf(whole);
    int opened = 0, tried = 0;
    // Every bit of the directory and trailer; one bit per byte of the members' data.
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            if (at < directory && bit != int(at % 8)) continue;
            ++tried;
            Bytes flipped = whole;
            flipped[at] ^= uint8_t(1 << bit);
            opened += openAndReadAll(dir, flipped);
            if (testing::Test::HasFailure()) FAIL() << "flip at " << at << " bit " << bit;
        }
    }
    // Flips in the members' data still open; flips in the trailer never do.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, tried);
}

}  // namespace
