/*
 * Simulates a fountain in units of 1/256 pixel and plots each flying particle as one pixel. A
 * particle waits with colour -1 until its emit time, flies under gravity, and waits again once it
 * falls below the level it started from. startFountain has to come first: it fills the colours and
 * particles and sets the clock that updateFountain measures from.
 */
#include "scenes/fountain.h"

#include "gfx2d/palette.h"
#include "records/screen.h"
#include "shell/services/clock.h"
#include "shell/services/random.h"

namespace {

constexpr int kGravity = 8000;  // 1/256 pixel per second squared

// Negative z is up. Sideways speeds run from -2500 to 2495, and a launch at -8000 climbs for about
// a second to 4000 / 256, or roughly 16 pixels.
void emit(FountainParticle& p, const int* ramp) {
    p.vx = ((demo::random() % 1000) * 5000) / 1000 - 2500;
    p.vy = ((demo::random() % 1000) * 5000) / 1000 - 2500;
    p.vz = -(((demo::random() % 1000) * 20000) / 1000);
    p.px = p.py = p.pz = 0;
    p.colour = ramp[32 + (demo::random() & 31)];  // the brighter half
}

}  // namespace

void seedFountain(Fountain& fountain, const Palette& palette) {
    for (int i = 0; i < 64; i++) fountain.ramp[i] = palette.nearest(RGB{0, 0, uint8_t(4 * i)});
    fountain.particles.assign(kFountainParticles, FountainParticle{});
    for (FountainParticle& p : fountain.particles) {
        p.colour = -1;
        // Spreads the first emissions over the first second, so the particles do not all leave at
        // once.
        p.emitTime = ((demo::random() % 1000) * 100) / 1000;
    }
    fountain.prevClock = 0;
}

void moveParticles(Fountain& fountain, int now) {
    const int dt = now - fountain.prevClock;
    for (FountainParticle& p : fountain.particles) {
        if (p.colour == -1) {
            // A particle emitted now starts moving at the next update.
            if (uint32_t(p.emitTime) < uint32_t(now)) emit(p, fountain.ramp);
            continue;
        }
        // Positions move by the old velocity before gravity changes it: with dt = 2, a vz of -8000
        // moves pz by -160 and then becomes -7840.
        p.px += (dt * p.vx) / 100;
        p.py += (dt * p.vy) / 100;
        p.pz += (dt * p.vz) / 100;
        p.vz += (dt * kGravity) / 100;
        if (p.pz > 0) {
            p.colour = -1;
            p.emitTime = ((demo::random() % 1000) * 500) / 1000;
        }
    }
    fountain.prevClock = now;
}

void drawParticles(const Fountain& fountain, Screen& screen, int x, int y) {
    for (const FountainParticle& p : fountain.particles) {
        if (p.colour == -1) continue;
        // With y = 100, py = 512 and pz = -2560 the row is 100 + 2 - 10 = 92.
        const int row = y + (p.py >> 8) + (p.pz >> 8);
        const int column = x + (p.px >> 8);
        if (row >= 0 && row < screen.height && column >= 0 && column < screen.width)
            screen.buffer[row * screen.width + column] = uint8_t(p.colour);
    }
}

void startFountain(Fountain& jet, const Palette& palette) {
    seedFountain(jet, palette);
    jet.startClock = demo::clock();
}

void updateFountain(Fountain& jet, Screen& screen, int x, int y) {
    moveParticles(jet, demo::clock() - jet.startClock);
    drawParticles(jet, screen, x, y);
}

void stopFountain(Fountain& jet) {
    // Assigning a new vector lets go of the memory, whereas clear() would keep the capacity.
    jet.particles = std::vector<FountainParticle>();
}
