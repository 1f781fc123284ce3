#pragma once
// Decoding of packed members: a prefix-code tree followed by one code per content byte, bits
// taken least significant first from the archive stream.
#include <cstdint>
#include <memory>

// Takes bits from a byte source; the next bit is bit 0 of bitBuffer.
struct BitReader {
    // Returns 1 and the next unit of fetchBits bits, or 0 at the end of the stream.
    using Fetch = int (*)(void* userData, uint32_t* value);

    // 64 bits wide so that a 32-bit request on top of up to 7 held bits loses nothing.
    uint64_t bitBuffer = 0;
    int bitCount = 0;
    int fetchBits;
    Fetch fetch;
    void* userData;

    BitReader(int fetchBits, Fetch fetch, void* userData);

    // Drops the bits not yet used; the stream position stays where it is.
    void reset();

    // n from 1 to 32: returns 1 and the low n bits, or 0 when the stream ended. Inline: the
    // decoder calls it once per code bit.
    int getBits(int n, uint32_t* value) {
        while (bitCount < n) {
            uint32_t unit;
            if (!fetch(userData, &unit)) return 0;
            bitBuffer |= uint64_t(unit) << bitCount;
            bitCount += fetchBits;
        }
        *value = uint32_t(bitBuffer & (~uint64_t(0) >> (64 - n)));
        bitBuffer >>= n;
        bitCount -= n;
        return 1;
    }
};

// The code tree flattened into pairs in depth-first order, root at index 0. An inner node at
// index k has first = k + 1 (its left child follows it) and second = its right child; a leaf has
// first = minus its byte value, so first > 0 marks an inner node.
struct TreeDecoder {
    struct Pair {
        int32_t first;
        int32_t second;
    };

    // Deepest leaf a tree over 256 byte values can need; anything deeper is damage.
    static constexpr int maxDepth = 255;

    int symbolBits;
    std::unique_ptr<Pair[]> table;
    int tableSize = 0;
    BitReader* bits;

    TreeDecoder(int symbolBits, BitReader* bits);

    // Replaces the table with one read from the bit reader. Returns 0 and leaves the table
    // empty when the tree is cut short or deeper than maxDepth.
    int readTree();

    // Returns 1 and the next content byte, or 0 when the stream ended (value is then 0).
    int decodeByte(uint32_t* value);
};
