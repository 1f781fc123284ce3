// Bit reader and tree decoder for packed members.
#include "pack/decoder.h"

#include <algorithm>
#include <vector>

BitReader::BitReader(int fetchBits, Fetch fetch, void* userData)
    : fetchBits(fetchBits), fetch(fetch), userData(userData) {}

void BitReader::reset() {
    bitBuffer = 0;
    bitCount = 0;
}

TreeDecoder::TreeDecoder(int symbolBits, BitReader* bits) : symbolBits(symbolBits), bits(bits) {}

namespace {

// Appends the subtree whose flag bit comes next, depth first; false on a cut-short or too deep
// tree. The pairs go straight into the flattened order, which is the order the bits arrive in.
bool readChild(BitReader& bits, int symbolBits, int depth, std::vector<TreeDecoder::Pair>& pairs);

bool readChildren(BitReader& bits, int symbolBits, int depth, std::vector<TreeDecoder::Pair>& pairs) {
    size_t k = pairs.size();
    pairs.push_back({int32_t(k + 1), 0});
    if (!readChild(bits, symbolBits, depth + 1, pairs)) return false;
    pairs[k].second = int32_t(pairs.size());
    return readChild(bits, symbolBits, depth + 1, pairs);
}

bool readChild(BitReader& bits, int symbolBits, int depth, std::vector<TreeDecoder::Pair>& pairs) {
    if (depth > TreeDecoder::maxDepth) return false;
    uint32_t inner;
    if (!bits.getBits(1, &inner)) return false;
    if (inner) return readChildren(bits, symbolBits, depth, pairs);
    uint32_t value;
    if (!bits.getBits(symbolBits, &value)) return false;
    pairs.push_back({-int32_t(value), 0});
    return true;
}

}  // namespace

int TreeDecoder::readTree() {
    table.reset();
    tableSize = 0;
    std::vector<Pair> pairs;
    if (!readChildren(*bits, symbolBits, 0, pairs)) return 0;
    table = std::make_unique<Pair[]>(pairs.size());
    std::copy(pairs.begin(), pairs.end(), table.get());
    tableSize = int(pairs.size());
    return 1;
}

int TreeDecoder::decodeByte(uint32_t* value) {
    *value = 0;
    if (tableSize == 0) return 0;
    int k = 0;
    while (table[k].first > 0) {
        uint32_t bit;
        if (!bits->getBits(1, &bit)) return 0;
        k = bit ? table[k].second : table[k].first;
    }
    *value = uint32_t(-table[k].first);
    return 1;
}
