#pragma once
// Collects bits into bytes least significant bit first, the order the archive reader takes them.
#include <cstdint>
#include <vector>

class BitWriter {
public:
    void put(bool bit);
    // The low n bits of value, bit 0 first.
    void putBits(uint32_t value, int n);
    // Bits written so far, the last byte padded with zeros.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 8;  // bits used in the last byte
};
