// Opening archives, refusing damaged ones, and name lookup across archives.
#include <gtest/gtest.h>

#include <functional>

#include "pack_fixture.h"

namespace {

// Writes small archives to a temporary directory, opens them with PackArchive and checks the
// directory, the refusals and the lookup by name. The damage cases patch copies of one good
// three-member archive, so each expected result belongs to one change. Open archives form a global
// list that lookup searches, so an archive object takes part until it is closed or destroyed.
struct ArchiveTest : testing::Test {
    TempDir dir;

    // Returns the path so that a call can go straight into open(); the temporary string lives
    // until the end of that full expression. Under the default name each write replaces the last
    // one.
    std::string write(const Bytes& bytes, const std::string& name = "test.dat") {
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }
};

Bytes sampleArchive() {
    return layoutArchive({makeMember("ONE.TXT", bytesOf("first")), makeMember("TWO.BIN", Bytes(3000, 'x')),
                          makeMember("THREE", bytesOf("third member"))});
}

TEST_F(ArchiveTest, ReadsDirectoryLastRecordFirst) {
    PackArchive archive;
    ASSERT_EQ(archive.open(write(sampleArchive()).c_str()), 1);
    ASSERT_EQ(archive.entryCount, 3);
    EXPECT_EQ(archive.directory[0].name, "THREE");
    EXPECT_EQ(archive.directory[1].name, "TWO.BIN");
    EXPECT_EQ(archive.directory[2].name, "ONE.TXT");
    EXPECT_EQ(archive.directory[1].size, 3000u);
    EXPECT_NE(archive.directory[1].packed, 0);
    EXPECT_EQ(archive.directory[2].packed, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(archive.directory[i].archive, &archive);
    EXPECT_EQ(archive.open(dir.file("test.dat").c_str()), 0) << "already open";
    EXPECT_EQ(archive.entryCount, 3);
    EXPECT_EQ(archive.close(), 1);
    EXPECT_EQ(archive.file, nullptr);
    EXPECT_EQ(archive.entryCount, 0);
    EXPECT_EQ(archive.close(), 0);
}

// Each case changes a good archive; the archive must be refused or accepted as stated. A member
// whose data runs past the end leaves the archive open: only that member fails to open.
TEST_F(ArchiveTest, RefusesWhatItCannotTrust) {
    // `expected` is the result of open(); `refusedMember` names the one member that must fail to
    // open, and null means that all three open.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        int expected;
        const char* refusedMember = nullptr;
    };
    // The patches rely on this layout: the directory starts with a two-byte version and the
    // four-byte offset of the first record. A record starts with the offset of the next one and
    // has its content size at +5 and its data offset at +13. The trailer is the last 22 bytes,
    // with the directory offset in the final four.
    const std::vector<Case> cases{
        {"unchanged", [](Bytes&) {}, 1},
        {"shorter than the trailer", [](Bytes& b) { b.assign(b.end() - 21, b.end()); }, 0},
        {"wrong magic", [](Bytes& b) { b[b.size() - 22] = 'z'; }, 0},
        {"version 0", [](Bytes& b) { b[directoryOffsetOf(b)] = 0; }, 1},
        {"version 2", [](Bytes& b) { b[directoryOffsetOf(b)] = 2; }, 0},
        {"version 256", [](Bytes& b) {
             // Low byte 0 and high byte 1 make 256; reading the low byte alone would see version
             // 0, which is accepted.
             b[directoryOffsetOf(b)] = 0;
             b[directoryOffsetOf(b) + 1] = 1;
         }, 0},
        {"directory offset past the end", [](Bytes& b) { putLittle(b, b.size() - 4, uint32_t(b.size())); }, 0},
        {"directory offset huge", [](Bytes& b) { putLittle(b, b.size() - 4, 0xFFFFFFF0u); }, 0},
        {"record offset past the end", [](Bytes& b) { putLittle(b, directoryOffsetOf(b) + 2, uint32_t(b.size()) - 5); }, 0},
        {"chain back to itself", [](Bytes& b) { putLittle(b, firstRecordOf(b), firstRecordOf(b)); }, 0},
        {"chain back to the first",
         [](Bytes& b) {
             // Follows the links to the third record and turns its link back to the first. The
             // loop spans three records, so comparing a record with its direct successor would not
             // notice it.
             uint32_t second = getLittle(b, firstRecordOf(b));
             putLittle(b, getLittle(b, second), firstRecordOf(b));
         },
         0},
        {"stored data past the end", [](Bytes& b) { putLittle(b, firstRecordOf(b) + 5, uint32_t(b.size()) + 1); }, 1,
         "ONE.TXT"},
        {"stored data up to the end", [](Bytes& b) { putLittle(b, firstRecordOf(b) + 5, uint32_t(b.size())); }, 1},
        {"stored data offset past the end", [](Bytes& b) { putLittle(b, firstRecordOf(b) + 13, uint32_t(b.size()) + 1); },
         1, "ONE.TXT"},
        {"stored size beyond any int", [](Bytes& b) { putLittle(b, firstRecordOf(b) + 5, 0x80000000u); }, 1, "ONE.TXT"},
        {"stored data ending at the end",
         [](Bytes& b) {
             putLittle(b, firstRecordOf(b) + 13, uint32_t(b.size()) - 5);
             putLittle(b, firstRecordOf(b) + 5, 5);
         },
         1},
        {"packed size beyond one bit per byte",
         [](Bytes& b) {
             // A code takes at least one bit, so n bytes of data decode to at most 8 * n bytes.
             // With n counted from the data offset to the end of the file, one byte more is
             // refused here and the exact limit is accepted in the next case.
             uint32_t second = getLittle(b, firstRecordOf(b));
             putLittle(b, second + 5, uint32_t(8 * (b.size() - getLittle(b, second + 13)) + 1));
         },
         1, "TWO.BIN"},
        {"packed size at one bit per byte",
         [](Bytes& b) {
             uint32_t second = getLittle(b, firstRecordOf(b));
             putLittle(b, second + 5, uint32_t(8 * (b.size() - getLittle(b, second + 13))));
         },
         1},
    };
    for (const Case& c : cases) {
        Bytes bytes = sampleArchive();
        c.change(bytes);
        PackArchive archive;
        EXPECT_EQ(archive.open(write(bytes).c_str()), c.expected) << c.what;
        // A refused open must leave the object as if closed, and there are no members to try.
        if (!c.expected) {
            EXPECT_EQ(archive.file, nullptr) << c.what;
            EXPECT_EQ(archive.entryCount, 0) << c.what;
            continue;
        }
        for (const char* name : {"ONE.TXT", "TWO.BIN", "THREE"}) {
            bool refused = c.refusedMember && std::string(name) == c.refusedMember;
            Handle file = openHandle(name, "rb");
            EXPECT_EQ(file == nullptr, refused) << c.what << ": " << name;
        }
    }
}

TEST_F(ArchiveTest, NameLengthLimit) {
    for (size_t length : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(600)}) {
        PackArchive archive;
        Bytes bytes = layoutArchive({makeMember(std::string(length, 'N'), bytesOf("x"))});
        EXPECT_EQ(archive.open(write(bytes).c_str()), length <= 255 ? 1 : 0) << length;
    }
}

// The same object is used again after the failed open, so a refusal must leave it able to open
// another file.
TEST_F(ArchiveTest, MissingFileAndEmptyDirectory) {
    PackArchive archive;
    EXPECT_EQ(archive.open(dir.file("absent.dat").c_str()), 0);
    ASSERT_EQ(archive.open(write(layoutArchive({})).c_str()), 1);
    EXPECT_EQ(archive.entryCount, 0);
    EXPECT_EQ(PackArchive::findEntry("ANY"), nullptr);
}

// The name asked for is upper-cased, a to z only, and compared with the stored names as they
// stand. So font.raw finds FONT.RAW, while the stored Font.bpl is out of reach even under its own
// spelling.
TEST_F(ArchiveTest, LookupUpperCasesOnlyAsciiLetters) {
    PackArchive archive;
    ASSERT_EQ(archive.open(write(layoutArchive({makeMember("FONT.RAW", bytesOf("a")),
                                                makeMember("Font.bpl", bytesOf("b")),
                                                makeMember("DIR/\xE9T_1.TXT", bytesOf("c"))}))
                               .c_str()),
              1);
    struct Case {
        const char* name;
        const char* found;
    };
    for (Case c : {Case{"font.raw", "FONT.RAW"}, Case{"FONT.RAW", "FONT.RAW"}, Case{"Font.Raw", "FONT.RAW"},
                   Case{"Font.bpl", nullptr}, Case{"font.bpl", nullptr}, Case{"dir/\xE9t_1.txt", "DIR/\xE9T_1.TXT"},
                   Case{"dir/\xC9t_1.txt", nullptr}, Case{"font.raw ", nullptr}, Case{"", nullptr}}) {
        PackEntry* entry = PackArchive::findEntry(c.name);
        if (c.found) {
            ASSERT_NE(entry, nullptr) << c.name;
            EXPECT_EQ(entry->name, c.found);
        } else {
            EXPECT_EQ(entry, nullptr) << c.name;
        }
    }
}

TEST_F(ArchiveTest, NewestArchiveAndLastRecordWin) {
    PackArchive older;
    ASSERT_EQ(older.open(write(layoutArchive({makeMember("A", bytesOf("old a")), makeMember("B", bytesOf("old b"))}),
                               "older.dat")
                             .c_str()),
              1);
    {
        // The inner scope ends this archive's life without a last close(), so its destructor must
        // take it off the list; the checks after the brace depend on that.
        PackArchive newer;
        ASSERT_EQ(newer.open(write(layoutArchive({makeMember("A", bytesOf("first a")),
                                                  makeMember("A", bytesOf("last a"))}),
                                   "newer.dat")
                                 .c_str()),
                  1);
        EXPECT_EQ(archiveList, &newer);
        EXPECT_EQ(newer.next, &older);
        EXPECT_EQ(older.prev, &newer);
        EXPECT_EQ(PackArchive::findEntry("a")->archive, &newer);
        // The directory holds the last record first, so a search from the front meets "last a"
        // before "first a".
        EXPECT_EQ(readRest(openHandle("a", "rb").get()), bytesOf("last a"));
        EXPECT_EQ(PackArchive::findEntry("b")->archive, &older);
        newer.close();
        EXPECT_EQ(PackArchive::findEntry("a")->archive, &older);
        ASSERT_EQ(newer.open(dir.file("newer.dat").c_str()), 1);
        EXPECT_EQ(PackArchive::findEntry("a")->archive, &newer);
    }
    EXPECT_EQ(archiveList, &older);
    EXPECT_EQ(older.prev, nullptr);
    EXPECT_EQ(PackArchive::findEntry("a")->archive, &older);
}

}  // namespace
