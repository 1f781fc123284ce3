#pragma once
// The program's one random generator. It lives in a namespace of its own because the C library
// already owns the name at global scope.
#include <cstdint>

namespace demo {

// 0..32767 from one linear congruential state that starts at 1 and is never reseeded; scenes
// draw in program order, so the pictures depend on that order.
int random();

// Back to the power-on state, so that a test can run a scene as the program would start it.
// The program itself never calls this.
void resetRandom();

}  // namespace demo
