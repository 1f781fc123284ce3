// Bit packing for the code tree and the code stream.
#include "packer/bit_writer.h"

void BitWriter::put(bool bit) {
    if (used_ == 8) {
        bytes_.push_back(0);
        used_ = 0;
    }
    if (bit) bytes_.back() |= uint8_t(1u << used_);
    ++used_;
}

void BitWriter::putBits(uint32_t value, int n) {
    for (int i = 0; i < n; ++i) put((value >> i) & 1);
}
