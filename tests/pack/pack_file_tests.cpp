// The ZP calls on archive members, stored and packed alike, and on plain files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "pack_fixture.h"

namespace {

// Runs the ZP calls against archive members and plain files and checks their results, the position
// after them and what they print. MemberTest repeats its tests for a stored and a packed member
// and TextTest adds a plain file, so a difference between the sources fails against the same
// expected values. The fixture functions build the source anew and return a freshly opened handle.
// The plain tests cover what needs its own setup: damaged members, reading on past a window,
// standard streams, writing modes and the null handle.
constexpr char wrongCharacter[] = "Warning: ZPungetc() got wrong character\n";

// One archive with a single member "M" holding the content, coded as the parameter says.
struct MemberTest : testing::TestWithParam<Coding> {
    TempDir dir;
    PackArchive archive;

    // Closes the archive first because open() refuses an object that is already open. The member
    // is stored as M and asked for as m, so this also relies on the lookup upper-casing the name.
    Handle member(const Bytes& content, const char* mode) {
        archive.close();
        writeFileBytes(dir.file("m.dat"), layoutArchive({codedMember("M", content, GetParam())}));
        EXPECT_EQ(archive.open(dir.file("m.dat").c_str()), 1);
        Handle handle = openHandle("m", mode);
        EXPECT_NE(handle, nullptr);
        return handle;
    }
};

INSTANTIATE_TEST_SUITE_P(Codings, MemberTest, testing::Values(Coding::stored, Coding::packed),
                         [](const auto& info) { return codingName(info.param); });

// Where a text-mode table reads from: a stored or packed member, or a plain file on disk. All
// three read CR LF as LF and keep positions as byte offsets.
enum class Source { stored, packed, plain };

struct TextTest : testing::TestWithParam<Source> {
    TempDir dir;
    PackArchive archive;

    Handle open(const Bytes& content, const char* mode) {
        archive.close();
        Handle handle(nullptr, ZPfclose);
        if (GetParam() == Source::plain) {
            writeFileBytes(dir.file("plain.txt"), content);
            handle = openHandle(dir.file("plain.txt"), mode);
        } else {
            Coding coding = GetParam() == Source::stored ? Coding::stored : Coding::packed;
            writeFileBytes(dir.file("m.dat"), layoutArchive({codedMember("M", content, coding)}));
            EXPECT_EQ(archive.open(dir.file("m.dat").c_str()), 1);
            handle = openHandle("m", mode);
        }
        EXPECT_NE(handle, nullptr);
        return handle;
    }
};

INSTANTIATE_TEST_SUITE_P(Sources, TextTest, testing::Values(Source::stored, Source::packed, Source::plain),
                         [](const auto& info) {
                             return info.param == Source::plain ? "plain" : codingName(
                                 info.param == Source::stored ? Coding::stored : Coding::packed);
                         });

TEST_P(TextTest, GetcFoldsCrLfInTextModeOnly) {
    // Both vectors run in step, one entry for each ZPgetc call. A folded CR LF moves the position
    // by two: reading A CR LF B in text mode ends at 1, 3 and 4, and the call that meets the end
    // stays at 4.
    struct Case {
        const char* content;
        const char* mode;
        std::vector<int> characters;  // ZPgetc results, -1 last
        std::vector<long> positions;  // ZPftell after each
    };
    // A CR folds only when the next byte is LF: in CR CR LF LF the first CR comes out alone, the
    // pair gives one LF and the last byte another. FFh must come out as 255, distinct from the -1
    // of the end, and 1Ah does not end the text. That escape stands in a literal of its own
    // because the b after it is a hex digit and would join it.
    const std::vector<Case> cases{
        {"A\r\nB", "r", {'A', '\n', 'B', -1}, {1, 3, 4, 4}},
        {"A\r\nB", "rt", {'A', '\n', 'B', -1}, {1, 3, 4, 4}},
        {"A\r\nB", "rb", {'A', '\r', '\n', 'B', -1}, {1, 2, 3, 4, 4}},
        {"A\rB", "r", {'A', '\r', 'B', -1}, {1, 2, 3, 3}},
        {"A\r", "r", {'A', '\r', -1}, {1, 2, 2}},
        {"\r\r\n\n", "r", {'\r', '\n', '\n', -1}, {1, 3, 4, 4}},
        {"\x1a" "b", "r", {0x1a, 'b', -1}, {1, 2, 2}},
        {"\xff\x80", "r", {0xff, 0x80, -1}, {1, 2, 2}},
        {"", "r", {-1}, {0}},
    };
    for (const Case& c : cases) {
        Handle file = open(bytesOf(c.content), c.mode);
        for (size_t i = 0; i < c.characters.size(); ++i) {
            EXPECT_EQ(ZPgetc(file.get()), c.characters[i]) << c.mode << " " << i;
            EXPECT_EQ(ZPftell(file.get()), c.positions[i]) << c.mode << " " << i;
        }
        EXPECT_NE(ZPfeof(file.get()), 0);
    }
}

TEST_P(TextTest, UngetcStepsBackAndChecks) {
    // `result` and `next` show that the byte in the source wins: giving back a wrong character
    // returns the real one, warns, and steps back all the same.
    struct Case {
        const char* what;
        const char* content;
        const char* mode;
        int reads;       // ZPgetc calls first
        int pushed;      // the character given back
        int result;      // ZPungetc's result
        long position;   // ZPftell after it
        bool warning;
        int next;        // ZPgetc after it
    };
    // Stepping back over a folded LF covers both bytes: after two reads the position is 3, then 1,
    // at the CR, so the next read folds again. In binary mode only the LF is given back, from 3 to
    // 2. Giving back -1, or anything at the start, returns -1 and moves nothing. A read that meets
    // the end does not move, so in the last case B is given back from 2 to 1.
    const std::vector<Case> cases{
        {"folded LF", "A\r\nB", "r", 2, '\n', '\n', 1, false, '\n'},
        {"folded LF, wrong character", "A\r\nB", "r", 2, 'x', '\n', 1, true, '\n'},
        {"plain LF", "A\nB", "r", 2, '\n', '\n', 1, false, '\n'},
        {"LF in binary mode", "A\r\nB", "rb", 3, '\n', '\n', 2, false, '\n'},
        {"right character", "xy", "rb", 2, 'y', 'y', 1, false, 'y'},
        {"wrong character in text mode", "xy", "r", 2, 'x', 'y', 1, true, 'y'},
        {"first byte in text mode", "AB", "r", 1, 'A', 'A', 0, false, 'A'},
        {"lone CR", "A\rB", "r", 2, '\r', '\r', 1, false, '\r'},
        {"at the start", "AB", "r", 0, 'A', -1, 0, false, 'A'},
        {"end of file marker", "AB", "rb", 1, -1, -1, 1, false, 'B'},
        {"at the end", "AB", "rb", 3, 'B', 'B', 1, false, 'B'},
    };
    for (const Case& c : cases) {
        Handle file = open(bytesOf(c.content), c.mode);
        for (int i = 0; i < c.reads; ++i) ZPgetc(file.get());
        // Capturing starts after the reads, so `errors` holds only what ZPungetc prints.
        testing::internal::CaptureStderr();
        int result = ZPungetc(c.pushed, file.get());
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(ZPftell(file.get()), c.position) << c.what;
        EXPECT_EQ(errors, c.warning ? wrongCharacter : "") << c.what;
        EXPECT_EQ(ZPgetc(file.get()), c.next) << c.what;
    }
}

// In binary mode a member still checks the byte it steps back to; a plain file takes stdio's
// push-back of whatever it is given.
TEST_P(MemberTest, UngetcInBinaryModeKeepsTheMembersByte) {
    Handle file = member(bytesOf("xy"), "rb");
    ZPgetc(file.get());
    ZPgetc(file.get());
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZPungetc('x', file.get()), 'y');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), wrongCharacter);
    EXPECT_EQ(ZPgetc(file.get()), 'y');

    writeFileBytes(dir.file("plain.bin"), bytesOf("xy"));
    Handle plain = openHandle(dir.file("plain.bin"), "rb");
    ZPgetc(plain.get());
    ZPgetc(plain.get());
    EXPECT_EQ(ZPungetc('x', plain.get()), 'x');
    EXPECT_EQ(ZPgetc(plain.get()), 'x');
}

// Lines, a %c conversion, raw reads and seeks over CR LF are the same from every source.
TEST_P(TextTest, LinesScanfReadsAndSeeksOverCrLf) {
    struct LineCase {
        const char* content;
        const char* mode;
        int n;
        std::vector<std::string> lines;  // until ZPfgets returns null
    };
    // n includes the terminating null, and a folded pair takes one place in the buffer: ab CR LF
    // just fits n = 4, while n = 3 leaves the LF for a second call. Each content here ends in LF;
    // an unfinished last line is tested on members alone.
    const std::vector<LineCase> lines{
        {"a\r\nb\r\n", "r", 10, {"a\n", "b\n"}},
        {"a\r\nb\r\n", "rb", 10, {"a\r\n", "b\r\n"}},
        {"ab\r\n", "r", 3, {"ab", "\n"}},
        {"ab\r\n", "r", 4, {"ab\n"}},
        {"\r\r\n\r\n", "r", 10, {"\r\n", "\n"}},
        {"colormap \"m1\"\r\ntwosided 1\r\n", "r", 40, {"colormap \"m1\"\n", "twosided 1\n"}},
    };
    for (const LineCase& c : lines) {
        Handle file = open(bytesOf(c.content), c.mode);
        std::vector<std::string> read;
        char buffer[64];
        while (read.size() < 8 && ZPfgets(buffer, c.n, file.get())) read.push_back(buffer);
        EXPECT_EQ(read, c.lines) << c.content << " " << c.mode;
    }

    Handle file = open(bytesOf("12\r\nx 7\r\n"), "r");
    int n = 0;
    char c1 = 0, c2 = 0;
    // %d stops before the line end, so the first %c gets the folded LF and the second the x. The
    // later %d leaves its CR LF unread too: ZPgetc takes both bytes and ends at 9, the size of the
    // content.
    EXPECT_EQ(ZPfscanf(file.get(), "%d%c%c", &n, &c1, &c2), 3);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(c1, '\n');
    EXPECT_EQ(c2, 'x');
    EXPECT_EQ(ZPfscanf(file.get(), "%d", &n), 1);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(ZPgetc(file.get()), '\n');
    EXPECT_EQ(ZPftell(file.get()), 9);

    // Raw bytes through ZPfread; seeks land on byte offsets, a CR LF folds wherever it is read.
    file = open(bytesOf("A\r\nB"), "r");
    EXPECT_EQ(readRest(file.get()), bytesOf("A\r\nB"));
    // Offset 1 is the CR and offset 2 the LF. Read from the CR the pair folds, read from the LF
    // there is nothing to fold, and both reads end at 3, from where -3 leads back to 0.
    EXPECT_EQ(ZPfseek(file.get(), 1, SEEK_SET), 0);
    EXPECT_EQ(ZPgetc(file.get()), '\n');
    EXPECT_EQ(ZPftell(file.get()), 3);
    EXPECT_EQ(ZPfseek(file.get(), 2, SEEK_SET), 0);
    EXPECT_EQ(ZPgetc(file.get()), '\n');
    EXPECT_EQ(ZPftell(file.get()), 3);
    EXPECT_EQ(ZPfseek(file.get(), -3, SEEK_CUR), 0);
    EXPECT_EQ(ZPgetc(file.get()), 'A');
    EXPECT_EQ(ZPgetc(file.get()), '\n');
}

TEST_P(MemberTest, FreadStopsAtWholeItems) {
    struct Case {
        size_t size, count, items;
        long position;
    };
    const Bytes content = bytesOf("0123456789");
    // Only whole items are copied and counted: 10 bytes hold two items of 4, so the position stops
    // at 8 and the last two bytes stay unread. One item of 11 or of SIZE_MAX bytes does not fit,
    // and a size or count of zero copies nothing.
    for (Case c : {Case{4, 3, 2, 8}, Case{1, 10, 10, 10}, Case{1, 11, 10, 10}, Case{5, 2, 2, 10}, Case{10, 1, 1, 10},
                   Case{11, 1, 0, 0}, Case{0, 5, 0, 0}, Case{3, 0, 0, 0}, Case{SIZE_MAX, 1, 0, 0}}) {
        Handle file = member(content, "r");
        Bytes out(64, '.');
        EXPECT_EQ(ZPfread(out.data(), c.size, c.count, file.get()), c.items) << c.size << "x" << c.count;
        EXPECT_EQ(ZPftell(file.get()), c.position) << c.size << "x" << c.count;
        size_t copied = c.size * c.items;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + long(copied)), Bytes(content.begin(), content.begin() + long(copied)));
        EXPECT_EQ(out[copied], '.') << "nothing past the whole items";
    }
    // Raw bytes even in text mode.
    Handle file = member(bytesOf("A\r\nB"), "r");
    EXPECT_EQ(readRest(file.get()), bytesOf("A\r\nB"));
}

TEST_P(MemberTest, SeekClampsWithResultOne) {
    struct Case {
        long start;
        long offset;
        int origin;
        int result;
        long position;
    };
    // Targets from 0 to 10 are reached with result 0; 10, just past the last byte, is still one of
    // them. Others stop at the nearer end with result 1: 4 - 8 gives 0 and 4 + 7 gives 10.
    // LONG_MAX from position 4 would overflow a plain sum and must still end at 10. The unknown
    // origin 7 returns -1 and leaves the position at 4.
    const std::vector<Case> cases{
        {3, 4, SEEK_SET, 0, 4},        {3, 10, SEEK_SET, 0, 10},       {3, 11, SEEK_SET, 1, 10},
        {3, -5, SEEK_SET, 1, 0},       {3, 0, SEEK_SET, 0, 0},         {3, LONG_MAX, SEEK_SET, 1, 10},
        {3, LONG_MIN, SEEK_SET, 1, 0}, {4, 3, SEEK_CUR, 0, 7},         {4, -4, SEEK_CUR, 0, 0},
        {4, -8, SEEK_CUR, 1, 0},       {4, 7, SEEK_CUR, 1, 10},        {4, LONG_MAX, SEEK_CUR, 1, 10},
        {4, -3, SEEK_END, 0, 7},       {4, 0, SEEK_END, 0, 10},        {4, 1, SEEK_END, 1, 10},
        {4, -11, SEEK_END, 1, 0},      {4, LONG_MIN, SEEK_END, 1, 0},  {4, 2, 7, -1, 4},
    };
    const Bytes content = bytesOf("0123456789");
    for (const Case& c : cases) {
        Handle file = member(content, "rb");
        Bytes head(size_t(c.start));
        ASSERT_EQ(ZPfread(head.data(), 1, head.size(), file.get()), head.size());
        EXPECT_EQ(ZPfseek(file.get(), c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(ZPftell(file.get()), c.position) << c.offset << " from " << c.origin;
        // Reading a byte shows that the data follows the reported position. Each digit stands at
        // its own offset, so seeking -3 from the end must give '7'.
        int expected = c.position < 10 ? content[size_t(c.position)] : -1;
        EXPECT_EQ(ZPgetc(file.get()), expected) << c.offset << " from " << c.origin;
    }
}

TEST_P(MemberTest, FgetsReportsALastLineWithoutLfAsEnd) {
    struct Case {
        const char* content;
        const char* mode;
        int n;
        std::vector<const char*> lines;  // nullptr: ZPfgets returned null
        const char* left;                // buffer after the null
    };
    // A line that the end of the member cuts short comes back as null although its text is in the
    // buffer, as cd shows. A full buffer counts as success: with n = 2 the c of abc is returned
    // because the call stops before it meets the end, and only the next call returns null.
    const std::vector<Case> cases{
        {"ab\ncd", "r", 10, {"ab\n", nullptr}, "cd"},
        {"ab\ncd\n", "r", 10, {"ab\n", "cd\n", nullptr}, ""},
        {"a\r\nb\r\n", "r", 10, {"a\n", "b\n", nullptr}, ""},
        {"a\r\nb\r\n", "rb", 10, {"a\r\n", "b\r\n", nullptr}, ""},
        {"abc", "r", 2, {"a", "b", "c", nullptr}, ""},
        {"abc\n", "r", 4, {"abc", "\n", nullptr}, ""},
        {"", "r", 10, {nullptr}, ""},
    };
    for (const Case& c : cases) {
        Handle file = member(bytesOf(c.content), c.mode);
        char buffer[16];
        for (const char* line : c.lines) {
            // The filling shows that the call wrote its own text and terminator, also when it
            // returns null.
            std::memset(buffer, '#', sizeof buffer);
            char* result = ZPfgets(buffer, c.n, file.get());
            if (line) {
                EXPECT_EQ(result, buffer) << c.content;
                EXPECT_STREQ(buffer, line) << c.content;
            } else {
                EXPECT_EQ(result, nullptr) << c.content;
                EXPECT_STREQ(buffer, c.left) << c.content;
            }
        }
    }
    Handle file = member(bytesOf("ab"), "r");
    char buffer[4] = "xyz";
    // With n = 1 only the terminator fits, so the call succeeds with an empty string; with n = 0
    // not even that fits and the result is null. Neither call consumes a byte.
    EXPECT_EQ(ZPfgets(buffer, 1, file.get()), buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ZPfgets(buffer, 0, file.get()), nullptr);
    EXPECT_EQ(ZPftell(file.get()), 0);
}

TEST_P(MemberTest, FscanfCountsConversions) {
    struct Case {
        const char* content;
        const char* mode;
        const char* format;
        int count;
        int first, second;  // -99: not converted
        int next;           // ZPgetc afterwards
    };
    // A number conversion on a member takes a whole token even when it fails: for "x 5" the x is
    // consumed, the first variable keeps -99, the second gets 5 and the count is 1. A tab ends no
    // token, so 7, tab, 8 is a single token read as 7 and the next number is 9. %*d consumes the 5
    // without using a pointer, so 6 goes into the first variable; %n neither stores nor counts.
    const std::vector<Case> cases{
        {"12 34", "r", "%d %d", 2, 12, 34, -1},
        {"12 x", "r", "%d %d", 1, 12, -99, -1},
        {"12", "r", "%d %d", 1, 12, -99, -1},
        {"12   ", "r", "%d %d", 1, 12, -99, -1},
        {"", "r", "%d", 0, -99, -99, -1},
        {"x 5", "r", "%d %d", 1, -99, 5, -1},
        {"12 34\nz", "r", "%d %d", 2, 12, 34, '\n'},
        {"12,34;", "r", "%d %d", 2, 12, 34, -1},
        {"1\r\n2\r\n", "r", "%d %d", 2, 1, 2, '\n'},
        {"1\r\n2\r\n", "rb", "%d %d", 2, 1, 2, '\n'},
        {"\t\n 7\t8 9", "r", "%d %d", 2, 7, 9, -1},
        {"beef 10", "r", "%x %o", 2, 0xbeef, 8, -1},
        {"5 6", "r", "%*d %d", 1, 6, -99, -1},
        {"-3 +4", "r", "%i%i", 2, -3, 4, -1},
        {"1 2", "r", "%d%n", 1, 1, -99, ' '},
    };
    for (const Case& c : cases) {
        Handle file = member(bytesOf(c.content), c.mode);
        int v[2] = {-99, -99};
        // Surplus pointers are ignored, as with the standard call.
        EXPECT_EQ(ZPfscanf(file.get(), c.format, &v[0], &v[1]), c.count) << c.content << " / " << c.format;
        EXPECT_EQ(v[0], c.first) << c.content << " / " << c.format;
        EXPECT_EQ(v[1], c.second) << c.content << " / " << c.format;
        // The byte that ended the last token stays unread. For "1\r\n2\r\n" both modes give LF:
        // text mode folds the pair, while in binary mode the CR was consumed with the token.
        EXPECT_EQ(ZPgetc(file.get()), c.next) << c.content << " / " << c.format;
    }
}

TEST_P(MemberTest, FscanfReadsPathKeysAndCharacters) {
    Handle file = member(bytesOf("0.5 1 -2.25 3e2\n4 5 6\r\n1 2"), "r");
    float v[7];
    // The seven values span two lines, since an LF separates tokens as a space does. The second
    // call finds just two more, and running into the end does not lower its count.
    EXPECT_EQ(ZPfscanf(file.get(), "%g %g %g %g %g %g %g", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 7);
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[2], -2.25f);
    EXPECT_EQ(v[3], 300.0f);
    EXPECT_EQ(v[6], 6.0f);
    EXPECT_EQ(ZPfscanf(file.get(), "%g %g %g %g %g %g %g", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 2);

    // %c takes the next byte as it is; a token runs to a space, comma or LF.
    file = member(bytesOf("x 7q 8"), "r");
    char c1 = 0, c2 = 0;
    int n = 0;
    // The number token here is 7q: %d reads 7 and drops the q, so the last %c gets the space after
    // it.
    EXPECT_EQ(ZPfscanf(file.get(), "%c%d%c", &c1, &n, &c2), 3);
    EXPECT_EQ(c1, 'x');
    EXPECT_EQ(n, 7);
    EXPECT_EQ(c2, ' ');
    EXPECT_EQ(ZPfscanf(file.get(), "%d%c", &n, &c2), 1) << "the member ends before %c";
}

TEST_P(MemberTest, FprintfOnAMemberWritesNothing) {
    Handle file = member(bytesOf("abc"), "r");
    EXPECT_EQ(ZPfprintf(file.get(), "%d", 5), -1);
    EXPECT_EQ(readRest(file.get()), bytesOf("abc"));
}

TEST_P(MemberTest, SizeZeroMember) {
    Handle file = member({}, "rb");
    // A member at its end says so before any read has failed, here right after opening.
    EXPECT_NE(ZPfeof(file.get()), 0);
    EXPECT_EQ(ZPgetc(file.get()), -1);
    uint8_t byte;
    EXPECT_EQ(ZPfread(&byte, 1, 1, file.get()), 0u);
    char line[8];
    EXPECT_EQ(ZPfgets(line, 8, file.get()), nullptr);
    EXPECT_EQ(ZPfseek(file.get(), 1, SEEK_SET), 1);
    EXPECT_EQ(ZPftell(file.get()), 0);
}

TEST(PackFile, DamagedTreeRefusesTheMemberWithoutFallingBackToDisk) {
    TempDir dir;
    CurrentDir inside(dir.path());
    // The file on disk has the member's name, so falling back to the disk would show as a handle
    // instead of null.
    writeFileBytes(dir.file("TREE.BIN"), bytesOf("on disk"));
    // All ones: inner nodes deeper than any tree over 256 values.
    writeFileBytes(dir.file("t.dat"), layoutArchive({{"TREE.BIN", 1, 4, Bytes(40, 0xFF)}}));
    PackArchive archive;
    ASSERT_EQ(archive.open("t.dat"), 1);
    EXPECT_EQ(ZPfopen("tree.bin", "rb"), nullptr);
    EXPECT_EQ(readRest(openHandle("tree.bin", "w+").get()), Bytes{}) << "writing modes still reach the disk";
}

TEST(PackFile, CodeStreamEndingEarlyReadsAsZeros) {
    TempDir dir;
    Bytes content(5000);
    // The values run from 0 to 6 over and over. The true last byte is 4999 % 7 = 1, so a 0 there
    // cannot be the real content.
    for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t(i % 7);
    ArchiveMember cut = codedMember("CUT", content, Coding::packed);
    // Only the data shrinks; the recorded size stays at 5000 and the member must still deliver
    // that many bytes.
    cut.data.resize(cut.data.size() / 2);
    writeFileBytes(dir.file("c.dat"), layoutArchive({cut}));
    PackArchive archive;
    ASSERT_EQ(archive.open(dir.file("c.dat").c_str()), 1);
    Handle file = openHandle("cut", "rb");
    ASSERT_NE(file, nullptr);
    Bytes read = readRest(file.get());
    ASSERT_EQ(read.size(), content.size());
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 100), Bytes(content.begin(), content.begin() + 100));
    EXPECT_EQ(read.back(), 0);
}

// Reading on past a window decodes on from where the last window stopped and never reads the
// code before it again: garbage written over the start of the member once the first windows are
// read must not reach the rest.
TEST(PackFile, ReadingOnResumesWhereTheLastWindowStopped) {
    TempDir dir;
    Bytes content(60000);
    // i / 100 shifts the pattern every 100 bytes, so the content does not simply repeat every 23
    // bytes and a wrong resume point shows.
    for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t((i * 7 + i / 100) % 23);
    const ArchiveMember member = codedMember("BIG", content, Coding::packed);
    ASSERT_GT(member.data.size(), 1000u);
    Bytes bytes = layoutArchive({member});
    writeFileBytes(dir.file("b.dat"), bytes);
    PackArchive archive;
    ASSERT_EQ(archive.open(dir.file("b.dat").c_str()), 1);
    Handle file = openHandle("big", "rb");
    ASSERT_NE(file, nullptr);
    Bytes first(40000);
    ASSERT_EQ(ZPfread(first.data(), 1, first.size(), file.get()), first.size());
    EXPECT_EQ(first, Bytes(content.begin(), content.begin() + 40000));

    // The code of the first quarter of the content, and the tree before it.
    const size_t from = PackArchive::findEntry("BIG")->offset;
    // A quarter of the data covers roughly the first 15000 bytes, well short of the 40000 already
    // read. The garbage ends before the place where decoding has to go on, and the directory stays
    // as it was.
    for (size_t i = from; i < from + member.data.size() / 4; ++i) bytes[i] = uint8_t(i * 37);
    writeFileBytes(dir.file("b.dat"), bytes);
    EXPECT_EQ(readRest(file.get()), Bytes(content.begin() + 40000, content.end()));
}

TEST(PackFile, PlainFilesAndStandardStreams) {
    TempDir dir;
    const std::string path = dir.file("plain.txt");
    Handle out = openHandle(path, "w");
    ASSERT_NE(out, nullptr);
    // The result counts the characters written. The width of 5 pads 1.50 with a space, which makes
    // 12 with the LF; the next call turns %% into one % and writes 7.
    EXPECT_EQ(ZPfprintf(out.get(), "%d %s|%5.2f\n", 12, "ab", 1.5), 12);
    EXPECT_EQ(ZPfprintf(out.get(), "100%% x\n"), 7);
    // Closing flushes the text to the disk, which the check below needs.
    out.reset();
    EXPECT_EQ(readFileBytes(path), bytesOf("12 ab| 1.50\n100% x\n"));

    Handle in = openHandle(path, "r");
    ASSERT_NE(in, nullptr);
    int a = 0, b = 0;
    EXPECT_EQ(ZPfscanf(in.get(), "%d %d", &a, &b), 1) << "a failing conversion adds 0";
    EXPECT_EQ(a, 12);
    // Unlike on a member, the failed conversion leaves the a unread.
    EXPECT_EQ(ZPgetc(in.get()), 'a');
    EXPECT_EQ(ZPungetc('a', in.get()), 'a');
    char line[32];
    EXPECT_EQ(ZPfgets(line, sizeof line, in.get()), line);
    EXPECT_STREQ(line, "ab| 1.50\n");
    // The file has 12 + 7 = 19 bytes, so three before the end is 16, and only three of the eight
    // bytes asked for below remain.
    EXPECT_EQ(ZPfseek(in.get(), -3, SEEK_END), 0);
    EXPECT_EQ(ZPftell(in.get()), 16);
    uint8_t tail[8];
    EXPECT_EQ(ZPfread(tail, 1, 8, in.get()), 3u);
    EXPECT_NE(ZPfeof(in.get()), 0);
    // At the end each conversion reports end of input.
    EXPECT_EQ(ZPfscanf(in.get(), "%d %d", &a, &b), -2);
    in.reset();

    testing::internal::CaptureStderr();
    EXPECT_EQ(ZPfprintf(ZPstderr, "Warning: %s\n", "x"), 11);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: x\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZPfprintf(ZPstdout, "%c%c", 'o', 'k'), 2);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ok");
    EXPECT_EQ(ZPfopen(dir.file("absent").c_str(), "rb"), nullptr);
}

TEST(PackFile, WritingModesAlwaysUseTheDisk) {
    TempDir dir;
    PackArchive archive;
    writeFileBytes(dir.file("w.dat"), layoutArchive({codedMember("W.TXT", bytesOf("member"), Coding::stored)}));
    ASSERT_EQ(archive.open(dir.file("w.dat").c_str()), 1);
    // From here on W.TXT names both the member and a file in the current directory, and the mode
    // alone decides which one opens.
    CurrentDir inside(dir.path());
    writeFileBytes(dir.file("W.TXT"), bytesOf("disk"));
    for (const char* mode : {"r", "rb", "rt"}) EXPECT_EQ(readRest(openHandle("W.TXT", mode).get()), bytesOf("member")) << mode;
    EXPECT_EQ(readRest(openHandle("W.TXT", "r+").get()), bytesOf("disk"));
    EXPECT_EQ(readRest(openHandle("W.TXT", "rb+").get()), bytesOf("disk"));
    Handle appended = openHandle("W.TXT", "a");
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(ZPfprintf(appended.get(), "!"), 1);
    appended.reset();
    EXPECT_EQ(readFileBytes(dir.file("W.TXT")), bytesOf("disk!"));
}

// A failed ZPfopen returns null, and every call here accepts that result: ZPfread counts 0 items,
// ZPfgets returns null, ZPfeof is nonzero and the others return -1. A read loop over such a handle
// therefore ends at once.
TEST(PackFile, NullHandleIsEndOfFileEverywhere) {
    char buffer[4];
    int value;
    EXPECT_EQ(ZPgetc(nullptr), -1);
    EXPECT_EQ(ZPungetc('a', nullptr), -1);
    EXPECT_EQ(ZPfread(buffer, 1, 4, nullptr), 0u);
    EXPECT_EQ(ZPfgets(buffer, 4, nullptr), nullptr);
    EXPECT_EQ(ZPfscanf(nullptr, "%d", &value), -1);
    EXPECT_EQ(ZPfprintf(nullptr, "x"), -1);
    EXPECT_NE(ZPfeof(nullptr), 0);
    EXPECT_EQ(ZPfseek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(ZPftell(nullptr), -1);
    EXPECT_EQ(ZPfclose(nullptr), -1);
}

}  // namespace
