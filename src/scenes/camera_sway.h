#pragma once
// The corridor flight's sway: about each of its three axes the camera swings round a target
// angle that is drawn anew after random intervals, with a speed that is pulled towards the
// target in proportion to the elapsed time (an undamped oscillation). The random numbers come
// from the program-wide generator: six at the start, four at every change of targets.
#include <cstdint>

struct CameraSway {
    float angle[3];
    float target[3];
    float speed[3];
    int next;  // elapsed count at which new targets are drawn
    int prev;  // elapsed count of the previous frame
};

void startSway(CameraSway& sway, int frameRate);
// One frame at `elapsed` refreshes since the corridor started.
void stepSway(CameraSway& sway, uint32_t elapsed, int frameRate);
