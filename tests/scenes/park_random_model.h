#pragma once
// A copy of the program's random generator. fromPowerOn puts the program's generator back to
// its power-on state and starts the model there, so the model then predicts every later draw.
// Tests use it to check which numbers go where, in which order.
#include <cstdint>

#include "shell/services/random.h"

namespace test {

struct RandomModel {
    uint32_t state = 1;  // the generator's power-on state

    int next() {
        state = state * 1103515245u + 12345u;
        return int(state >> 16 & 0x7FFF);
    }

    static RandomModel fromPowerOn() {
        demo::resetRandom();
        return RandomModel{};
    }
};

}  // namespace test
