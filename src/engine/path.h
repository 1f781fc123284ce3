#pragma once
// Key-framed motion from a .pth file: per key dt x y z a b c ("%g" numbers; dt is the time since
// the previous key). Between keys a quadratic B-spline over the key values, exact at the first
// and last key; angles are made continuous at load time.
#include <memory>

#include "engine/matrix.h"

struct PathKey {
    float time;       // seconds, cumulative
    float x, y, z;
    float a, b, c;    // fromAngles: about X, about Y (halved there), about Z
};

struct Path {
    std::unique_ptr<PathKey[]> keys;
    int count = 0;

    // 0 when the file cannot be opened (the keys stay); else the file's keys replace them and 1.
    // A negative or endless time step, or a key no frame count can reach, ends the keys before
    // it with a warning.
    int load(const char* fileName);
    // Rotation and translation at time t (seconds); with fewer than two keys m is left alone.
    void evaluate(float t, Matrix& m) const;
    // Times of the first and last key; a path without keys (its file missing) spans 0 to 0.
    float startTime() const { return count > 0 ? keys[0].time : 0.0f; }
    float endTime() const { return count > 0 ? keys[count - 1].time : 0.0f; }
};
