#pragma once
// The DOS time of day a real-time machine starts with: the local wall clock.
#include <cstdint>

namespace pc {

// Hundredths of a second since local midnight.
uint32_t localTimeOfDay();

}  // namespace pc
