#pragma once
// One second-order filter section in direct form I, its coefficients divided by a0.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

struct Biquad {
  double b0, b1, b2, a1, a2;

  // The RBJ cookbook's low- or high-pass (Q = 0.707 unless given).
  static Biquad make(bool high, double hz, uint32_t rate, double q = 0.7071) {
    const double w = 2 * std::numbers::pi * hz / rate, alpha = std::sin(w) / (2 * q), cw = std::cos(w), a0 = 1 + alpha;
    const double edge = high ? (1 + cw) / 2 : (1 - cw) / 2;
    return {edge / a0, (high ? -2 : 2) * edge / a0, edge / a0, -2 * cw / a0, (1 - alpha) / a0};
  }

  // x through the section from rest.
  std::vector<double> operator()(std::vector<double> x) const;
};

// A section's last two inputs and outputs, carried from one sample to the next.
struct BiquadState {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double step(const Biquad& f, double x) {
    const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

inline std::vector<double> Biquad::operator()(std::vector<double> x) const {
  BiquadState state;
  for (double& v : x) v = state.step(*this, v);
  return x;
}
