#pragma once
// The park fountain's jet: 5000 particles in 1/256 pixel, thrown up from one screen point,
// pulled down again and re-emitted when they fall below it, drawn as single pixels over the
// rendered frame. Runs on clock time, so a gap between updates is covered in one step.
#include <cstdint>
#include <vector>

struct Palette;
struct Screen;

constexpr int kFountainParticles = 5000;

struct FountainParticle {
    int vx, vy, vz;    // 1/256 pixel per second; z points down, so a rising particle has vz < 0
    int px, py, pz;    // 1/256 pixel from the jet's origin
    int colour;        // palette index, or -1 while waiting to be emitted
    int emitTime;      // fountain time after which a waiting particle is emitted (unsigned)
};

// The park's jet, a value of the park's flight: particles only between start and stop.
struct Fountain {
    int ramp[64] = {};                        // black to blue, nearest palette entries
    std::vector<FountainParticle> particles;  // kFountainParticles while running, else none
    int startClock = 0;
    int prevClock = 0;                        // fountain time of the last update
};

// Seeds the particles and starts the fountain's clock; updateFountain advances and draws them
// at (x, y); stopFountain frees them.
void startFountain(Fountain& jet, const Palette& palette);
void updateFountain(Fountain& jet, Screen& screen, int x, int y);
void stopFountain(Fountain& jet);

// The parts of the above that do not read the clock, for `fountain`.
// Ramp and kFountainParticles particles, all waiting, emitted during the first second; one
// random number each.
void seedFountain(Fountain& fountain, const Palette& palette);
// Emits, moves and lands every particle for fountain time `now`; then prevClock = now.
void moveParticles(Fountain& fountain, int now);
// Every flying particle as one pixel, where it falls inside the screen.
void drawParticles(const Fountain& fountain, Screen& screen, int x, int y);
