// Damaged archives: every truncation and bit flip of a real archive is refused or reads cleanly.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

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

namespace {

// A refused archive says why, for the one line the program prints; no file at all is no fault.
TEST(CorruptArchive, ARefusalSaysWhy) {
    const Bytes whole = realArchive();
    const uint32_t directory = directoryOffsetOf(whole);
    const uint32_t first = firstRecordOf(whole);
    const size_t trailer = whole.size() - 22;
    auto changed = [&whole](auto change) {
        Bytes bytes = whole;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {"whole", whole, ""},
        {"empty", Bytes{}, "it is too short to be an archive"},
        {"magic", changed([&](Bytes& b) { b[trailer] ^= 1; }), "it does not end in an archive trailer"},
        {"directory offset", changed([](Bytes& b) { putLittle(b, b.size() - 4, uint32_t(b.size())); }),
         "its directory lies outside the file"},
        {"version", changed([&](Bytes& b) { b[directory] = 2; }), "its version is above 1"},
        {"first record", changed([&](Bytes& b) { putLittle(b, directory + 2, uint32_t(b.size() - 10)); }),
         "a directory record lies outside the file"},
        {"loop", changed([&](Bytes& b) { putLittle(b, first, first); }), "its directory chain comes back on itself"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        writeFileBytes(dir.file("c.dat"), c.bytes);
        PackArchive archive;
        EXPECT_EQ(archive.open(dir.file("c.dat").c_str()), *c.refusal ? 0 : 1) << c.what;
        EXPECT_EQ(archive.refusal, c.refusal) << c.what;
    }
    std::filesystem::create_directory(dir.file("folder.dat"));
    ASSERT_EQ(mkfifo(dir.file("fifo.dat").c_str(), 0600), 0);  // no writer: an open that waits never returns
    std::filesystem::create_symlink("/dev/zero", dir.file("device.dat"));
    for (auto [name, refusal] : {std::pair{"absent.dat", ""}, std::pair{"folder.dat", "it is a folder"},
                                 std::pair{"fifo.dat", "it is not a regular file"},
                                 std::pair{"device.dat", "it is not a regular file"}}) {
        PackArchive archive;
        EXPECT_EQ(archive.open(dir.file(name).c_str()), 0) << name;
        EXPECT_EQ(archive.refusal, refusal) << name;
    }
}

}  // namespace
