// Members written by our writer read back identically through every read call, across the
// window boundary, after seeking, and with several members of one archive read in turn.
#include <gtest/gtest.h>

#include <random>

#include "pack_fixture.h"

namespace {

// Generates samples from fixed seeds, lays them out as one archive per coding and compares what
// the ZP calls return with the original bytes. The fixture's SetUp writes and opens the archive
// before each test, and open() turns a sample into a handle on its directory entry. Handles are
// local to a test body, so they close before the archive they point into is destroyed. Sizes sit
// just below, at and above the window, since refilling it is where a reader most easily loses or
// repeats a byte.
constexpr size_t window = 16384;

struct Sample {
    const char* name;
    Bytes content;
};

Bytes uniformBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (uint8_t& b : out) b = uint8_t(random() >> 24);
    return out;
}

// Mostly a few values, now and then any: packs to well under half.
Bytes skewedBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (uint8_t& b : out) {
        uint32_t r = random();
        // About one byte in 16 (bits 4 to 7 all zero) is the top byte of r, so any value can
        // occur; the rest pick one of the 14 listed characters, where repeated ones are likelier.
        b = (r & 0xF0) == 0 ? uint8_t(r >> 24) : uint8_t("  eetaoinsrh\r\n"[(r >> 8) % 14]);
    }
    return out;
}

// Lines ending in CR LF, with one pair split across the first window boundary and lone CRs.
Bytes textBytes(size_t size, uint32_t seed) {
    Bytes out = skewedBytes(size, seed);
    // Pairs start at every multiple of 37. Multiples of 3 get an x after the CR: 0 gives a lone
    // CR, 37 and 74 give CR LF, 111 a lone CR again. The bound keeps i + 1 inside the content.
    for (size_t i = 0; i + 1 < out.size(); i += 37) {
        out[i] = '\r';
        out[i + 1] = i % 3 ? '\n' : 'x';
    }
    // The CR is the last byte of the first window and the LF the first of the next, so folding has
    // to look across a refill.
    if (out.size() > window) {
        out[window - 1] = '\r';
        out[window] = '\n';
    }
    return out;
}

std::vector<Sample> samples() {
    Bytes allValues(256);
    for (int i = 0; i < 256; ++i) allValues[size_t(i)] = uint8_t(255 - i);
    return {
        {"empty", {}},
        {"one byte", {0x0D}},
        {"all values once", allValues},
        {"one value", Bytes(5000, 0)},
        {"uniform 100", uniformBytes(100, 1)},
        {"uniform window - 1", uniformBytes(window - 1, 2)},
        {"uniform window", uniformBytes(window, 3)},
        {"uniform window + 1", uniformBytes(window + 1, 4)},
        {"uniform 50000", uniformBytes(50000, 5)},
        {"skewed 300000", skewedBytes(300000, 6)},
        {"text 40000", textBytes(40000, 7)},
    };
}

// What text mode makes of the content: each CR LF becomes LF.
Bytes folded(const Bytes& content) {
    Bytes out;
    for (size_t i = 0; i < content.size(); ++i) {
        // Skips only a CR directly followed by LF, and the LF is then pushed below. CR CR LF
        // becomes CR LF, and a CR at the very end stays.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        out.push_back(content[i]);
    }
    return out;
}

struct RoundTrip : testing::TestWithParam<Coding> {
    // Declared before archive, so the folder is destroyed after it.
    TempDir dir;
    PackArchive archive;
    std::vector<Sample> all = samples();

    void SetUp() override {
        std::vector<ArchiveMember> members;
        for (const Sample& s : all) members.push_back(codedMember(s.name, s.content, GetParam()));
        writeFileBytes(dir.file("r.dat"), layoutArchive(members));
        ASSERT_EQ(archive.open(dir.file("r.dat").c_str()), 1);
    }

    // The names are not upper case, so open the entries directly.
    Handle open(const Sample& sample, const char* mode) {
        for (int i = 0; i < archive.entryCount; ++i)
            if (archive.directory[i].name == sample.name) return Handle(openMember(&archive.directory[i], mode), ZPfclose);
        // An empty Handle does not run its deleter, so ZPfclose is not called with null here.
        return Handle(nullptr, ZPfclose);
    }
};

// The coding's name becomes the test name suffix, which must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Codings, RoundTrip, testing::Values(Coding::stored, Coding::packed, Coding::chosen),
                         [](const auto& info) { return codingName(info.param); });

TEST_P(RoundTrip, FreadWholeThenAgainAfterSeekToStart) {
    for (const Sample& s : all) {
        Handle file = open(s, "rb");
        ASSERT_NE(file, nullptr) << s.name;
        EXPECT_EQ(readRest(file.get()), s.content) << s.name;
        EXPECT_NE(ZPfeof(file.get()), 0) << s.name;
        EXPECT_EQ(ZPfseek(file.get(), 0, SEEK_SET), 0) << s.name;
        EXPECT_EQ(readRest(file.get()), s.content) << s.name << " after seeking back";
    }
}

TEST_P(RoundTrip, GetcWithUngetcEveryFewBytes) {
    for (const Sample& s : all) {
        Handle file = open(s, "rb");
        Bytes read;
        // Pushing back the byte just read must be accepted without a message, so anything on
        // stderr fails the sample.
        testing::internal::CaptureStderr();
        for (int c; (c = ZPgetc(file.get())) != -1;) {
            read.push_back(uint8_t(c));
            // The second condition hits when the last byte of a window has just been read, for
            // example after byte 16384, where the pushback sits right at the boundary.
            if (read.size() % 97 == 0 || read.size() % window == 0) {
                ASSERT_EQ(ZPungetc(c, file.get()), c) << s.name << " at " << read.size();
                ASSERT_EQ(ZPgetc(file.get()), c) << s.name << " at " << read.size();
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << s.name;
        EXPECT_EQ(read, s.content) << s.name;
    }
}

TEST_P(RoundTrip, TextModeFoldsEveryPairAndUngetsOverIt) {
    for (const Sample& s : all) {
        Handle file = open(s, "r");
        Bytes read;
        testing::internal::CaptureStderr();
        for (int c; (c = ZPgetc(file.get())) != -1;) {
            read.push_back(uint8_t(c));
            if (c == '\n' || read.size() % 101 == 0) {
                // An LF may stand for one byte or for a folded pair of two. Pushing it back and
                // reading it again must land on the same offset either way, so the position is
                // compared as well as the character.
                long before = ZPftell(file.get());
                ASSERT_EQ(ZPungetc(c, file.get()), c) << s.name << " at " << read.size();
                ASSERT_EQ(ZPgetc(file.get()), c) << s.name << " at " << read.size();
                ASSERT_EQ(ZPftell(file.get()), before) << s.name << " at " << read.size();
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << s.name;
        EXPECT_EQ(read, folded(s.content)) << s.name;
    }
}

TEST_P(RoundTrip, FgetsLineByLine) {
    for (const Sample& s : all) {
        Handle file = open(s, "rb");
        Bytes read;
        char line[700];
        for (;;) {
            long before = ZPftell(file.get());
            char* result = ZPfgets(line, int(sizeof line), file.get());
            // The length comes from the position because the content may hold zero bytes, at which
            // strlen would stop.
            long stored = ZPftell(file.get()) - before;  // binary mode: one byte per character
            // Appended before the result is checked: a last piece cut short by the end of the
            // member comes with a null result but still holds data. The 5000 zeros arrive as seven
            // pieces of 699 bytes, then 107 bytes with null.
            read.insert(read.end(), line, line + stored);
            ASSERT_EQ(line[stored], 0) << s.name;
            if (!result) break;
            // A non-null result must mean a complete line or a full buffer, which is 699
            // characters plus the terminator.
            ASSERT_TRUE(line[stored - 1] == '\n' || stored == long(sizeof line) - 1) << s.name;
        }
        EXPECT_EQ(read, s.content) << s.name;
    }
}

TEST_P(RoundTrip, RandomChunksAndSeeks) {
    std::mt19937 random(42);
    for (const Sample& s : all) {
        Handle file = open(s, "rb");
        const long size = long(s.content.size());
        long position = 0;
        for (int step = 0; step < 24; ++step) {
            if (step % 3 == 2) {
                // The + 1 lets a seek land exactly on the end, where the next read must return 0.
                // An empty sample stays at 0.
                position = size ? long(random() % uint32_t(size + 1)) : 0;
                ASSERT_EQ(ZPfseek(file.get(), position, SEEK_SET), 0);
            }
            // Chunks run from 1 to 40000 bytes, so a single read can span more than two windows.
            size_t chunk = 1 + random() % 40000;
            Bytes out(chunk);
            size_t got = ZPfread(out.data(), 1, chunk, file.get());
            ASSERT_EQ(got, std::min(chunk, size_t(size - position))) << s.name;
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(got), s.content.begin() + position)) << s.name;
            position += long(got);
            ASSERT_EQ(ZPftell(file.get()), position);
        }
    }
}

TEST_P(RoundTrip, MembersOfOneArchiveReadInTurn) {
    std::vector<std::pair<const Sample*, Handle>> open;
    std::vector<Bytes> read;
    for (const Sample& s : all) {
        // The local vector hides the fixture's method, hence this->.
        open.emplace_back(&s, this->open(s, "rb"));
        read.emplace_back();
    }
    std::mt19937 random(7);
    bool any = true;
    // Ends after a pass in which every member reports its end. Finished members are still read
    // until then, and must add nothing.
    while (any) {
        any = false;
        for (size_t i = 0; i < open.size(); ++i) {
            PackFile* file = open[i].second.get();
            if (random() % 2) {
                int c = ZPgetc(file);
                if (c != -1) read[i].push_back(uint8_t(c));
            } else {
                Bytes chunk(1 + random() % 9000);
                chunk.resize(ZPfread(chunk.data(), 1, chunk.size(), file));
                read[i].insert(read[i].end(), chunk.begin(), chunk.end());
            }
            if (!ZPfeof(file)) any = true;
        }
        // A member opened meanwhile reads its tree through the shared stream.
        Handle extra = this->open(all[9], "rb");
        // Sample 9 is the 300000 skewed bytes. It is opened and closed on each pass, and must
        // neither start wrong itself nor disturb the members being read.
        ASSERT_EQ(ZPgetc(extra.get()), all[9].content[0]);
    }
    for (size_t i = 0; i < open.size(); ++i) EXPECT_EQ(read[i], open[i].first->content) << open[i].first->name;
}

}  // namespace
