#pragma once
// Huffman packing of one member: the code tree written depth first (1 = inner node, 0 = leaf
// and its 8-bit value), padded to a byte, then one code per content byte.
#include <cstdint>
#include <vector>

struct CodedMember {
    bool packed = false;
    std::vector<uint8_t> data;  // what goes into the archive
};

// Always packs, even when that is larger. Deterministic: of equal weights the node made first
// (leaves in byte order, then inner nodes as they are made) is taken first and goes left. Fewer
// than two distinct values are padded with the lowest unused ones: the root has two children.
std::vector<uint8_t> packContent(const std::vector<uint8_t>& content);

// Packed when that is strictly smaller than the content, stored otherwise.
CodedMember codeMember(const std::vector<uint8_t>& content);
