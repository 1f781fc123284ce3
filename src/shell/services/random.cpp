/*
 * Steps one shared 32-bit state and returns its bits 16 to 30.
 */
#include "shell/services/random.h"

namespace demo {

namespace {
constexpr uint32_t kPowerOnState = 1;
uint32_t state = kPowerOnState;
}  // namespace

int random() {
    // Unsigned arithmetic wraps; from state 1 this gives 1103527590, so the first draw is 16838.
    state = state * 1103515245u + 12345u;
    return int(state >> 16 & 0x7FFF);
}

void resetRandom() { state = kPowerOnState; }

}  // namespace demo
