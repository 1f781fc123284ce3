/*
 * Keeps three angles swinging about randomly drawn targets. startSway resets the state and draws
 * the first targets; stepSway then runs once per frame and redraws all three targets together when
 * their shared timer runs out.
 */
#include "scenes/camera_sway.h"

#include "shell/services/random.h"

namespace {

// Between -pi/16 and about 0.2 radians.
float drawTarget() { return float((demo::random() % 256) / 640.0 - 0.19634954085); }

// 0 to 255/128 seconds.
uint32_t drawInterval(int frameRate) { return uint32_t(demo::random() % 256 * frameRate) >> 7; }

}  // namespace

void startSway(CameraSway& sway, int frameRate) {
    for (int a = 0; a < 3; ++a) {
        sway.angle[a] = 0;
        sway.target[a] = drawTarget();
        sway.speed[a] = 0;
        sway.next = int(drawInterval(frameRate));
    }
    sway.prev = 0;
}

void stepSway(CameraSway& sway, uint32_t elapsed, int frameRate) {
    if (elapsed >= uint32_t(sway.next)) {
        for (float& target : sway.target) target = drawTarget();
        sway.next = int(elapsed + drawInterval(frameRate));
    }
    for (int a = 0; a < 3; ++a) {
        // The angle moves by the speed left from the previous step; the pull worked out below
        // first shows in the next one.
        sway.angle[a] += sway.speed[a];
        double pull = (elapsed - uint32_t(sway.prev)) * 0.01 / frameRate;
        if (sway.angle[a] >= sway.target[a])
            sway.speed[a] = float(sway.speed[a] - pull);
        else
            sway.speed[a] = float(sway.speed[a] + pull);
    }
    sway.prev = int(elapsed);
}
