#include "engine/path.h"

#include <cmath>
#include <vector>

#include "pack/pack_file.h"

namespace {

constexpr float kTurnStep = 6.2831855f;      // the float nearest 2 pi, the search step
constexpr double kTurn = 6.283185308;        // the candidates one turn away
// Beyond this distance the search first jumps to within one turn: stepping one turn at a time
// through a huge value would take forever (and never end for an infinite one).
constexpr double kMaxStepped = 4096.0 * kTurn;

// Brings q within about half a turn of p, keeping it equal modulo 2 pi; on ties the earlier
// candidate stays.
float unwrap(float p, float q) {
    if (!std::isfinite(p) || !std::isfinite(q)) return q;
    double gap = static_cast<double>(q) - p;
    if (std::fabs(gap) > kMaxStepped) q = static_cast<float>(p + std::fmod(gap, kTurn));
    if (p < q) {
        float w = q - kTurnStep;
        while (w > p) w -= kTurnStep;
        if (p - w < q - p) q = w;
        if ((w + kTurn) - p < std::fabs(q - p)) q = static_cast<float>(w + kTurn);
    } else {
        float w = q;
        while (w < p) w += kTurnStep;
        if (w - p < p - q) q = w;
        if (p - (w - kTurn) < std::fabs(p - q)) q = static_cast<float>(w - kTurn);
    }
    return q;
}

// Scenes count time as an unsigned 32-bit number of refreshes, 70 a second: a key later than
// that count can reach is never reached, and the scene waiting for it never ends.
constexpr double kLatestKeyTime = 4294967295.0 / 70.0;

// The six interpolated values of a key: x, y, z, a, b, c.
void valuesOf(const PathKey& k, float v[6]) {
    v[0] = k.x;
    v[1] = k.y;
    v[2] = k.z;
    v[3] = k.a;
    v[4] = k.b;
    v[5] = k.c;
}

}  // namespace

int Path::load(const char* fileName) {
    PackFile* file = ZPfopen(fileName, "r");
    if (!file) return 0;
    keys.reset();
    count = 0;
    std::vector<PathKey> read;
    PathKey k;
    float dt;
    while (ZPfscanf(file, "%g %g %g %g %g %g %g", &dt, &k.x, &k.y, &k.z, &k.a, &k.b, &k.c) == 7) {
        k.time = read.empty() ? dt : read.back().time + dt;
        // Time runs forward: a step back, one without end or one past any reachable time
        // means a damaged file, whose path ends at the key before.
        if (!(dt >= 0) || !(double(k.time) <= kLatestKeyTime)) {
            ZPfprintf(ZPstderr, "Warning: Path \"%s\" ends before key %d (time step %g)\n", fileName,
                      int(read.size()) + 1, double(dt));
            break;
        }
        read.push_back(k);
    }
    ZPfclose(file);
    count = static_cast<int>(read.size());
    if (count > 0) {
        keys = std::make_unique<PathKey[]>(size_t(count));
        for (int i = 0; i < count; ++i) keys[i] = read[i];
    }
    for (int i = 1; i < count; ++i) {
        keys[i].a = unwrap(keys[i - 1].a, keys[i].a);
        keys[i].b = unwrap(keys[i - 1].b, keys[i].b);
        keys[i].c = unwrap(keys[i - 1].c, keys[i].c);
    }
    return 1;
}

void Path::evaluate(float t, Matrix& m) const {
    int n = count;
    if (n < 2) return;
    if (t < keys[0].time) t = keys[0].time;
    int i = 0;
    while (i < n - 1 && t >= keys[i + 1].time) ++i;
    if (i == n - 1) {
        t = keys[n - 1].time;
        i = n - 2;
    }
    float out[6];
    const float ti = keys[i].time, tj = keys[i + 1].time;
    bool linear = (i == 0 && 2 * t <= keys[0].time + keys[1].time) ||
                  (i == n - 2 && 2 * t >= keys[n - 2].time + keys[n - 1].time);
    int s = 2 * t < ti + tj ? i - 1 : i;
    // With a NaN time every comparison fails and the window would reach past the keys.
    if (linear || s < 0 || s + 2 >= n) {
        float vi[6], vj[6];
        valuesOf(keys[i], vi);
        valuesOf(keys[i + 1], vj);
        // A segment of zero duration holds its earlier key.
        for (int v = 0; v < 6; ++v) out[v] = tj - ti == 0 ? vi[v] : vi[v] + (vj[v] - vi[v]) * (t - ti) / (tj - ti);
    } else {
        float a = (keys[s].time + keys[s + 1].time) * 0.5f;
        float b = (keys[s + 1].time + keys[s + 2].time) * 0.5f;
        float v0[6], v1[6], v2[6];
        valuesOf(keys[s], v0);
        valuesOf(keys[s + 1], v1);
        valuesOf(keys[s + 2], v2);
        if (b - a == 0) {
            for (int v = 0; v < 6; ++v) out[v] = v0[v];
        } else {
            float w = (t - a) / (b - a);
            for (int v = 0; v < 6; ++v) {
                float p = v0[v] + (v1[v] - v0[v]) * (0.5f + 0.5f * w);
                float q = v1[v] + (v2[v] - v1[v]) * 0.5f * w;
                out[v] = ((t - a) * q + (b - t) * p) / (b - a);
            }
        }
    }
    fromAngles(m, out[3], out[4], out[5]);
    m.rows[3] = {out[0], out[1], out[2]};
}
