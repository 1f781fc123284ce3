// Bit reader and tree decoder over bytes in memory.
#include <gtest/gtest.h>

#include "pack/decoder.h"
#include "pack_fixture.h"
#include "packer/bit_writer.h"
#include "packer/member_coder.h"

namespace {

// Feeds bytes held in memory through a fetch callback to BitReader, which hands out bits lowest
// first, and on to TreeDecoder, which reads a tree and then turns codes into bytes. Decoding
// bundles the three, and its start() must succeed before decode() is of use. The trees are written
// with a flag before each child, 1 for an inner node and 0 for a leaf followed by its eight value
// bits; the root has no flag.
struct MemorySource {
    Bytes bytes;
    size_t at = 0;

    static int fetch(void* userData, uint32_t* value) {
        auto* source = static_cast<MemorySource*>(userData);
        if (source->at >= source->bytes.size()) return 0;
        *value = source->bytes[source->at++];
        return 1;
    }
};

// The order of the members matters: bits is given a pointer to source, and decoder one to bits. A
// copied object would still point into the one it came from.
struct Decoding {
    MemorySource source;
    BitReader bits{8, MemorySource::fetch, &source};
    TreeDecoder decoder{8, &bits};

    explicit Decoding(Bytes bytes) { source.bytes = std::move(bytes); }

    // Reads the tree and drops its padding, as opening a member does.
    bool start() {
        if (!decoder.readTree()) return false;
        bits.reset();
        return true;
    }

    Bytes decode(size_t count) {
        Bytes out;
        uint32_t value;
        for (size_t i = 0; i < count && decoder.decodeByte(&value); ++i) out.push_back(uint8_t(value));
        return out;
    }
};

// A tree whose left spine has `inner` inner nodes below the root, with leaf values counting up
// along the right side and the deepest pair last: depth of the deepest leaves = inner + 1.
void writeSpine(BitWriter& tree, int inner, uint32_t& nextValue) {
    // Values go out in writing order, deepest pair first: with inner = 2 and nextValue = 10 the
    // deepest leaves get 10 and 11, the next right leaf 12 and the root's right leaf 13. In all
    // there are inner + 2 leaves and 2 * inner + 3 nodes.
    if (inner > 0) {
        tree.put(true);
        writeSpine(tree, inner - 1, nextValue);
    } else {
        tree.put(false);
        tree.putBits(nextValue++ & 0xFF, 8);
    }
    tree.put(false);
    tree.putBits(nextValue++ & 0xFF, 8);
}

TEST(BitReader, TakesBitsLowFirstAcrossBytes) {
    MemorySource source{{0xB4, 0x5A, 0xFF, 0x01, 0x80, 0xC3}};
    BitReader bits(8, MemorySource::fetch, &source);
    uint32_t value;
    ASSERT_EQ(bits.getBits(3, &value), 1);
    EXPECT_EQ(value, 0xB4u & 7);
    ASSERT_EQ(bits.getBits(7, &value), 1);
    // B4h has five bits left, 10110, and the low two bits of 5Ah, 10, go above them: 22 + 64 = 86.
    EXPECT_EQ(value, ((0xB4u >> 3) | (0x5Au << 5)) & 0x7F);
    // 32 bits on top of 6 held ones: none may be lost.
    ASSERT_EQ(bits.getBits(32, &value), 1);
    // The constant is the six bytes with the first one lowest; the shift drops the 10 bits already
    // read.
    EXPECT_EQ(value, uint32_t((0xC38001FF5AB4ull >> 10) & 0xFFFFFFFFu));
    ASSERT_EQ(bits.getBits(6, &value), 1);
    EXPECT_EQ(value, 0xC3u >> 2);
    EXPECT_EQ(bits.getBits(1, &value), 0);
}

TEST(BitReader, ResetDropsHeldBitsOnly) {
    MemorySource source{{0xFF, 0x00}};
    BitReader bits(8, MemorySource::fetch, &source);
    uint32_t value;
    bits.getBits(1, &value);
    // Seven bits of FFh are still held here; without the reset they would come out before the
    // second byte.
    bits.reset();
    ASSERT_EQ(bits.getBits(8, &value), 1);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(source.at, 2u);
}

TEST(TreeDecoder, TwoLeafExampleBitForBit) {
    // Tree: bit 0, 41h, bit 0, 42h padded to 3 bytes; codes 0 1 1 0.
    const Bytes tree{0x82, 0x08, 0x01};
    BitWriter written;
    written.put(false);
    written.putBits(0x41, 8);
    written.put(false);
    written.putBits(0x42, 8);
    EXPECT_EQ(written.bytes(), tree);

    Bytes member = tree;
    member.push_back(0x06);
    Decoding decoding(member);
    ASSERT_TRUE(decoding.start());
    ASSERT_EQ(decoding.decoder.tableSize, 3);
    EXPECT_EQ(decoding.decoder.table[0].first, 1);
    EXPECT_EQ(decoding.decoder.table[0].second, 2);
    EXPECT_EQ(decoding.decoder.table[1].first, -0x41);
    EXPECT_EQ(decoding.decoder.table[2].first, -0x42);
    EXPECT_EQ(decoding.decode(4), bytesOf("ABBA"));

    // The writer produces the same tree for these two values.
    Bytes packed = packContent(bytesOf("ABBAABBAABBAABBA"));
    EXPECT_EQ(packed, (Bytes{0x82, 0x08, 0x01, 0x66, 0x66}));
}

TEST(TreeDecoder, ValueZeroLeafDecodesToZero) {
    BitWriter tree;
    tree.put(false);
    tree.putBits(0, 8);
    tree.put(false);
    tree.putBits(7, 8);
    Bytes member = tree.bytes();
    member.push_back(0b0101);  // 1 0 1 0
    Decoding decoding(member);
    ASSERT_TRUE(decoding.start());
    // A leaf holds its negated value, so value 0 gives 0. That cannot be taken for an inner node,
    // whose left child index is at least 1 because entry 0 is the root.
    EXPECT_EQ(decoding.decoder.table[1].first, 0);
    EXPECT_EQ(decoding.decode(4), (Bytes{7, 0, 7, 0}));
}

TEST(TreeDecoder, FlattensDepthFirstWithRightChildIndex) {
    // root(inner(A, B), inner(C, inner(D, E)))
    BitWriter tree;
    auto leaf = [&](char c) {
        tree.put(false);
        tree.putBits(uint32_t(c), 8);
    };
    tree.put(true);
    leaf('A');
    leaf('B');
    tree.put(true);
    leaf('C');
    tree.put(true);
    leaf('D');
    leaf('E');
    Decoding decoding(tree.bytes());
    ASSERT_TRUE(decoding.start());
    // A left child directly follows its parent. The root's left subtree fills entries 1 to 3, so
    // its right child lands at 4.
    const std::vector<std::pair<int, int>> expected{{1, 4}, {2, 3}, {-'A', 0}, {-'B', 0}, {5, 6},
                                                    {-'C', 0}, {7, 8}, {-'D', 0}, {-'E', 0}};
    ASSERT_EQ(decoding.decoder.tableSize, int(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(decoding.decoder.table[k].first, expected[k].first) << k;
        if (expected[k].first > 0) {
            EXPECT_EQ(decoding.decoder.table[k].second, expected[k].second) << k;
        }
    }
}

TEST(TreeDecoder, DepthLimit) {
    struct Case {
        int inner;
        bool accepted;
    };
    // With inner = 254 there are 256 leaves, as many as there are byte values, and the deepest
    // code has 255 bits; inner = 255 would make 257 leaves and is refused.
    for (Case c : {Case{253, true}, Case{254, true}, Case{255, false}, Case{400, false}}) {
        BitWriter tree;
        uint32_t value = 0;
        writeSpine(tree, c.inner, value);
        Bytes member = tree.bytes();
        // The deepest leaf's code: all zeros.
        member.insert(member.end(), 40, 0x00);
        Decoding decoding(member);
        ASSERT_EQ(decoding.start(), c.accepted) << c.inner;
        if (c.accepted) {
            EXPECT_EQ(decoding.decode(1), Bytes{0}) << c.inner;
        } else {
            EXPECT_EQ(decoding.decoder.tableSize, 0);
            uint32_t out = 99;
            EXPECT_EQ(decoding.decoder.decodeByte(&out), 0);
        }
    }
}

TEST(TreeDecoder, CutShortTreeIsRefused) {
    BitWriter tree;
    uint32_t value = 0;
    // This tree has 12 flags and 7 leaf values, 12 + 56 = 68 bits in 9 bytes, so losing just the
    // last byte already cuts into real bits.
    writeSpine(tree, 5, value);
    const Bytes whole = tree.bytes();
    for (size_t length = 0; length < whole.size(); ++length) {
        Decoding decoding(Bytes(whole.begin(), whole.begin() + long(length)));
        EXPECT_FALSE(decoding.start()) << length;
    }
    Decoding decoding(whole);
    EXPECT_TRUE(decoding.start());
}

TEST(TreeDecoder, StreamEndingEarlyStopsWithZero) {
    Bytes member{0x82, 0x08, 0x01, 0x06};
    Decoding decoding(member);
    ASSERT_TRUE(decoding.start());
    // 06h holds the codes 0 1 1 0 and four more zero bits, each of them a code for A: eight bytes
    // in all.
    EXPECT_EQ(decoding.decode(100).size(), 8u);  // bits after the last code decode as well
    uint32_t value = 77;
    EXPECT_EQ(decoding.decoder.decodeByte(&value), 0);
    EXPECT_EQ(value, 0u);
}

TEST(TreeDecoder, ReadTreeReplacesTable) {
    Bytes twoTrees{0x82, 0x08, 0x01};
    BitWriter second;
    uint32_t value = 10;
    writeSpine(second, 2, value);
    twoTrees.insert(twoTrees.end(), second.bytes().begin(), second.bytes().end());
    Decoding decoding(twoTrees);
    ASSERT_TRUE(decoding.start());
    EXPECT_EQ(decoding.decoder.tableSize, 3);
    // The first tree uses 18 of its 24 bits. The first start() dropped the other six, so this one
    // begins at the second tree's first byte.
    ASSERT_TRUE(decoding.start());
    EXPECT_EQ(decoding.decoder.tableSize, 7);
}

}  // namespace
