#pragma once
// Little-endian stores into byte blocks: the BIOS's information blocks and WAV headers.
#include <cstdint>

namespace pc {

inline void put16(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

inline void put32(uint8_t* at, uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

}  // namespace pc
