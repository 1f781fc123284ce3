/*
 * Reads the counter only after polling, so ticks made by that poll are included.
 */
#include "platform/frame_counter.h"

#include "platform/clock.h"

namespace pc {

FrameCounter::operator int() const {
    poll();
    return value_.load(std::memory_order_acquire);
}

}  // namespace pc
