#pragma once
// The virtual PC's physical memory: the first megabyte and the high memory area, addressed by
// real-mode linear address (segment x 16 + offset). Conventional memory, the VGA window at
// A0000h and the text screen at B8000h all live here.
#include <cstdint>

namespace pc {

constexpr uint32_t kMemorySize = 0x110000;

// Host pointer to linear address `linear`; the bytes from there up to kMemorySize are valid.
// Null for an address at or beyond kMemorySize.
uint8_t* physical(uint32_t linear);

}  // namespace pc
