#pragma once
// A copy of the program's random generator that has caught up with it: three draws from
// demo::random fix the 16 state bits its results do not show, so the model then predicts every
// later draw. Tests use it to check which numbers go where, in which order.
#include <cstdint>

#include "shell/random.h"

namespace test {

struct RandomModel {
    uint32_t state = 0;

    int next() {
        state = state * 1103515245u + 12345u;
        return int(state >> 16 & 0x7FFF);
    }

    static RandomModel caughtUp() {
        const int a = demo::random(), b = demo::random(), c = demo::random();
        for (uint32_t low = 0; low < 0x10000; low++) {
            RandomModel m{uint32_t(a) << 16 | low};
            RandomModel probe = m;
            if (probe.next() == b && probe.next() == c) return probe;
        }
        return RandomModel{};  // unreachable for the real generator
    }
};

}  // namespace test
