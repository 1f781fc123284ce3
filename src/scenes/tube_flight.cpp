/*
 * Turns elapsed refreshes into camera matrices, so a slow frame skips ahead instead of slowing the
 * flight. The ring phases compute z, place as many rings as have fallen due, then build the
 * matrix. They must share one RingBuffer, since each phase carries on where the last one stopped
 * placing.
 */
#include "scenes/tube_flight.h"

namespace {

// A ring is placed whenever the tube would no longer reach its whole length ahead of z.
bool ringDue(const RingBuffer& rings, float z) { return rings.ringZ - double(kTubeLength) < z; }

float tubeZ(uint32_t elapsed, int frameRate, double offset) { return float(elapsed * 500.0 / frameRate + offset); }

uint32_t seconds(int n, int frameRate) { return uint32_t(n * frameRate); }

}  // namespace

Matrix approachCamera(uint32_t elapsed, int frameRate) {
    float z = float(elapsed * 200.0 / frameRate - 2000.0);
    Matrix rx, rz, r, ry, mc;
    rotationX(rx, float((1000.0 - z) / 3000.0));
    rotationZ(rz, float((1200.0 - z) / 450.0));
    productRotationOnly(r, rx, rz);
    rotationY(ry, float((1000.0 - z) / 3000.0));
    identity(mc);
    // This offset is turned along with the axes, which swings the camera off the tube's axis; it
    // shrinks to 0 at z = 1000, where the x and y angles vanish too.
    row(mc, 3).z = float(z - 1000.0);
    multiplyRotation(mc, ry);
    multiplyRotation(mc, r);
    row(mc, 3).z = float(z - 100.0);  // the rotated translation keeps its x and y
    return mc;
}

Matrix endlessTubeStep(Mesh& tube, RingBuffer& rings, uint32_t elapsed, int frameRate) {
    // With ringZ starting at 2000, the call at elapsed 0 places 39 rings and stops at ringZ =
    // 3950.
    float z = tubeZ(elapsed, frameRate, 2000.0);
    while (ringDue(rings, z)) placeRing(tube, rings, windingRing(rings.ringZ));
    const double rate = frameRate;
    Matrix rz, pitch, mc;
    rotationZ(rz, float(z / 1000.0));
    // The pitch climbs from 0 at 2 s to 6/7 radian at 8 s and is back at 0 at 14 s, so the
    // branches meet without a jump. Testing late times first keeps the unsigned differences from
    // wrapping.
    if (elapsed > seconds(14, frameRate))
        identity(pitch);
    else if (elapsed > seconds(8, frameRate))
        rotationX(pitch, float((seconds(14, frameRate) - elapsed) / rate / 7.0));
    else if (elapsed > seconds(2, frameRate))
        rotationX(pitch, float((elapsed - seconds(2, frameRate)) / rate / 7.0));
    else
        identity(pitch);
    productRotationOnly(mc, rz, pitch);
    row(mc, 3).z = z;
    return mc;
}

// Needs elapsed at 15 s or later, or the unsigned difference wraps and gives 1. At 70 refreshes a
// second, 1200 gives 150 / 70 = 2, so 2/3.
float squareWeight(uint32_t elapsed, int frameRate) {
    // Whole seconds: the division is in integers before the one in floating point.
    float m = float((elapsed - seconds(15, frameRate)) / uint32_t(frameRate) / 3.0);
    return m > 1.0f ? 1.0f : m;
}

Matrix morphStep(Mesh& tube, RingBuffer& rings, uint32_t elapsed, int frameRate) {
    float z = tubeZ(elapsed, frameRate, 2000.0);
    while (ringDue(rings, z))
        placeRing(tube, rings, blendRings(windingRing(rings.ringZ), squareRing(), squareWeight(elapsed, frameRate)));
    Matrix mc;
    rotationZ(mc, float(z / 1000.0));
    row(mc, 3).z = z;
    return mc;
}

Matrix corridorStep(Mesh& tube, RingBuffer& rings, CameraSway& sway, uint32_t elapsed, int frameRate) {
    // Placing stops at 18 s with the last ring at about z = 24400, which the camera reaches near
    // 21.8 s.
    float z = tubeZ(elapsed, frameRate, 13500.0);
    while (ringDue(rings, z) && elapsed < seconds(18, frameRate)) placeRing(tube, rings, squareRing());
    stepSway(sway, elapsed, frameRate);
    Matrix mc;
    fromAngles(mc, sway.angle[0], sway.angle[1], sway.angle[2]);
    row(mc, 3).z = z;
    return mc;
}
