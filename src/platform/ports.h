#pragma once
// I/O ports of the virtual VGA: input status 1 (bit 3 = vertical retrace) and the DAC (write
// index, then data with auto-increment, 6-bit components). Every read is a poll.
#include <cstdint>

namespace pc {

constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint8_t kRetraceBit = 0x08;  // in input status 1

uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

}  // namespace pc
