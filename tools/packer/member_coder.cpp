// Building the code tree from byte counts and writing a packed member.
#include "packer/member_coder.h"

#include <array>
#include <cstddef>

#include "packer/bit_writer.h"

namespace {

// Children are indices into the node vector, not pointers, because push_back may move the nodes. A
// left of -1 marks a leaf.
struct Node {
    uint64_t weight;
    int symbol;  // leaves only
    int left = -1;
    int right = -1;
};

using Code = std::vector<bool>;

// Nodes in creation order; the root is the last one.
std::vector<Node> buildTree(const std::array<uint64_t, 256>& counts) {
    std::vector<Node> nodes;
    for (int s = 0; s < 256; ++s)
        if (counts[s]) nodes.push_back({counts[s], s});
    // Empty content gets leaves 0 and 1, content of a single repeated value gets one extra leaf,
    // both of weight 0; packContent relies on the root having children.
    for (int s = 0; s < 256 && nodes.size() < 2; ++s)
        if (!counts[s]) nodes.push_back({0, s});
    std::vector<int> active;
    for (int i = 0; i < int(nodes.size()); ++i) active.push_back(i);
    // The strict comparison keeps the earliest of equal weights, and erase preserves the order of
    // the others, so active stays in creation order.
    auto takeLightest = [&] {
        size_t best = 0;
        for (size_t i = 1; i < active.size(); ++i)
            if (nodes[active[i]].weight < nodes[active[best]].weight) best = i;
        int index = active[best];
        active.erase(active.begin() + long(best));
        return index;
    };
    while (active.size() > 1) {
        // The two calls must stay in this order, as the first node taken gets code bit 0. Counts A
        // 1, B 1, C 2: A and B join with weight 2, then the older C goes left, giving C 0, A 10, B
        // 11.
        int left = takeLightest();
        int right = takeLightest();
        nodes.push_back({nodes[left].weight + nodes[right].weight, -1, left, right});
        active.push_back(int(nodes.size()) - 1);
    }
    return nodes;
}

// path holds the bits from the root to this node; it is shared by the recursion and must be back
// to its entry length on return.
void writeChild(const std::vector<Node>& nodes, int index, Code& path, BitWriter& tree, std::array<Code, 256>& codes) {
    const Node& node = nodes[index];
    if (node.left < 0) {
        tree.put(false);
        tree.putBits(uint32_t(node.symbol), 8);
        codes[node.symbol] = path;
        return;
    }
    tree.put(true);
    path.push_back(false);
    writeChild(nodes, node.left, path, tree, codes);
    path.back() = true;
    writeChild(nodes, node.right, path, tree, codes);
    path.pop_back();
}

}  // namespace

std::vector<uint8_t> packContent(const std::vector<uint8_t>& content) {
    std::array<uint64_t, 256> counts{};
    for (uint8_t b : content) ++counts[b];
    std::vector<Node> nodes = buildTree(counts);
    const Node& root = nodes.back();
    BitWriter tree;
    std::array<Code, 256> codes;
    Code path{false};
    // The walk starts at the root's children, so no bit is written for the root itself.
    writeChild(nodes, root.left, path, tree, codes);
    path.back() = true;
    writeChild(nodes, root.right, path, tree, codes);
    BitWriter stream;
    for (uint8_t b : content)
        for (bool bit : codes[b]) stream.put(bit);
    // Two writers keep the parts apart, so the codes begin on a fresh byte after the padded tree.
    std::vector<uint8_t> data = tree.bytes();
    data.insert(data.end(), stream.bytes().begin(), stream.bytes().end());
    return data;
}

CodedMember codeMember(const std::vector<uint8_t>& content) {
    std::vector<uint8_t> packed = packContent(content);
    // "ABCC" needs 28 tree bits and 6 code bits, 4 + 1 bytes against 4, so it is stored; so is
    // empty content.
    if (packed.size() < content.size()) return {true, std::move(packed)};
    return {false, content};
}
