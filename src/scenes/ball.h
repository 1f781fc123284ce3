#pragma once
// The lit ball: a 256x256 marble in eight bands wrapped onto a disc, scrolled across it in two
// sine motions, with 30 soft light spots gliding over it along smooth random curves. Runs 23 s
// of clock time with a fade from and to black; Space ends it at once. The park runs it at its
// end.
#include <cstdint>

struct Screen;

void ballScene(Screen& screen);

// Texture cells per axis; 2 pi radians of spot position span them.
constexpr int kBallCells = 256;
constexpr int kLightSpots = 30;
constexpr int kSpotSize = 64;
// Clock hundredths the effect runs.
constexpr int kBallDuration = 2300;

// One light spot: a chain of parabolic segments in angle space, each starting with the velocity
// the last one ended with. Times are clock hundredths since the effect began.
struct LightSpot {
    int segmentStart;
    int segmentEnd;
    float velocity[2];      // radians per hundredth at segmentStart
    float acceleration[2];
    float goal[2];
    float origin[2];
    int cell[2];            // top-left texture cell of the spot, 0..255
};

// Starts a new segment at `now` from the old goal to a random one, lasting 3 to 8 s; draws
// three random numbers (goal x, goal y, duration).
void replanSpot(LightSpot& spot, int now);
// A spot as set up: zero motion, a random goal (x, y, then one number drawn and discarded),
// then its first segment from time 0.
void startSpot(LightSpot& spot);
// The spot's cell at `now` on its current segment.
void placeSpot(LightSpot& spot, int now);

// The ball's diameter: half the larger screen dimension.
int ballSize(const Screen& screen);
// For every pixel of the size x size square: 0 off the ball, else the texture cell v x 256 + u
// it shows.
void buildSphereMap(int size, uint16_t* map);
// The 64x64 shape of one spot: 32 at its centre falling to 0 at a distance of 32.
void buildSpotKernel(uint8_t* kernel);
// Light shade 0..31 of every texture cell for the spots as placed; spot i is drawn i rows lower.
void buildLightMap(const LightSpot* spots, const uint8_t* kernel, uint8_t* lightMap);
// Scroll offsets at `now` (from 5 s on; eased in until 10 s).
void ballScroll(int now, int& sx, int& sy);
