// The one array behind every real-mode linear address of the virtual PC.
#include "platform/memory.h"

#include "platform/page_bytes.h"
#include "platform/private/machine_state.h"

namespace pc {

namespace {
// On a page, like video RAM: the bank windows inside it are copied to and from there.
alignas(kPageBytes) uint8_t gMemory[kMemorySize];
}

uint8_t* physical(uint32_t linear) { return linear < kMemorySize ? gMemory + linear : nullptr; }

void clearMemory() {
    for (uint8_t& byte : gMemory) byte = 0;
}

}  // namespace pc
