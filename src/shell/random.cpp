/*
 * A linear congruential generator with a fixed seed, so each run gives the same sequence.
 */
#include "shell/random.h"

namespace demo {

static uint32_t state = 1;

int random() {
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 30, as the low bits repeat soonest; the first result is 16838.
    return int(state >> 16 & 0x7FFF);
}

}  // namespace demo
