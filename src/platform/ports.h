#pragma once
// I/O ports of the virtual VGA: input status 1 (3DAh, bit 3 = vertical retrace) and the DAC
// (write index 3C8h, data 3C9h with auto-increment, 6-bit components). Every read is a poll.
#include <cstdint>

namespace pc {

uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

}  // namespace pc
