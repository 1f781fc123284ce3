#include "synth.h"

#include "biquad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr uint32_t kDrumRate = 22050;
constexpr uint32_t kCymbalRate = 44100;

// xorshift32: cheap, deterministic, good enough for audio noise.
struct Noise {
  uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Scales to full 8-bit range (the channel volume sets the level) and fades the last few
// samples of a one-shot to silence, so the mixer has no step to smooth away.
std::vector<int8_t> quantise(std::vector<double> wave, bool oneShot) {
  if (oneShot) {
    const size_t fade = std::min<size_t>(64, wave.size());
    for (size_t i = 0; i < fade; ++i) wave[wave.size() - 1 - i] *= static_cast<double>(i) / fade;
  }
  double peak = 1e-9;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  std::vector<int8_t> pcm(wave.size());
  for (size_t i = 0; i < wave.size(); ++i)
    pcm[i] = static_cast<int8_t>(std::lround(wave[i] / peak * 126.0));
  return pcm;
}

s3m::Instrument oneShot(const char* name, std::vector<double> wave, uint32_t rate) {
  s3m::Instrument in;
  in.name = name;
  in.pcm = quantise(std::move(wave), true);
  in.c2spd = rate;
  return in;
}

s3m::Instrument looped(const char* name, std::vector<double> wave, uint32_t c2spd) {
  s3m::Instrument in;
  in.name = name;
  in.pcm = quantise(std::move(wave), false);
  in.loop = true;
  in.loopStart = 0;
  in.loopEnd = static_cast<uint32_t>(in.pcm.size());
  in.c2spd = c2spd;
  return in;
}

// One-pole high-pass: keeps the sizzle of noise for hats and snares.
std::vector<double> highPass(std::vector<double> x, double keep) {
  double prevIn = 0, prevOut = 0;
  for (double& v : x) {
    const double out = keep * (prevOut + v - prevIn);
    prevIn = v;
    v = prevOut = out;
  }
  return x;
}

std::vector<double> lowPass(std::vector<double> x, double amount) {
  double state = 0;
  for (double& v : x) v = state += amount * (v - state);
  return x;
}

// Six detuned square waves at inharmonic ratios: the metallic ring under a hat or cymbal.
double metal(double t, double baseHz) {
  static const double ratios[] = {1.0, 1.483, 1.800, 2.546, 2.630, 3.897};
  double sum = 0;
  for (double r : ratios) sum += std::sin(kTwoPi * baseHz * r * t) >= 0 ? 1.0 : -1.0;
  return sum / 6;
}

// tanh of the wave scaled to its peak: a soft limit that leaves the quiet part linear.
std::vector<double> drive(std::vector<double> w, double amount) {
  double peak = 1e-9;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  for (double& v : w) v = std::tanh(amount * v / peak);
  return w;
}

size_t samplesFor(double seconds, uint32_t rate) { return static_cast<size_t>(seconds * rate); }

}  // namespace

s3m::Instrument kick(const char* name, double startHz, double endHz, double seconds) {
  // The beater: a millisecond of bright noise, so the kick cuts through on small speakers too.
  Noise noise{static_cast<uint32_t>(startHz * 1000 + endHz)};
  std::vector<double> beater(samplesFor(0.01, kDrumRate));
  for (double& v : beater) v = noise.next();
  beater = highPass(std::move(beater), 0.6);
  std::vector<double> w(samplesFor(seconds, kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    phase += kTwoPi * (endHz + (startHz - endHz) * std::exp(-t / 0.04)) / kDrumRate;
    const double body = std::sin(phase) * std::exp(-t / (seconds * 0.5));
    // Saturation squares the body off: punch on small speakers, and level for its peak.
    w[i] = std::tanh(3.0 * body) + 0.3 * std::exp(-t / 0.002) * std::sin(phase * 5);
    if (i < beater.size()) w[i] += 0.35 * beater[i] * std::exp(-t / 0.0012);
  }
  // The body's first half-wave is its largest; the blocker takes out the offset that leaves.
  return oneShot(name, highPass(std::move(w), 0.999), kDrumRate);
}

s3m::Instrument snare(uint32_t seed, double toneHz, double noiseSeconds) {
  Noise noise{seed};
  std::vector<double> n(samplesFor(0.32, kDrumRate));
  for (double& v : n) v = noise.next();
  n = Biquad::make(false, 9000, kDrumRate)(highPass(std::move(n), 0.85));
  std::vector<double> w(n.size());
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    // The shell drops from a tight strike to its note; the wires ring on after it.
    phase += kTwoPi * toneHz * (1 + 0.6 * std::exp(-t / 0.012)) / kDrumRate;
    const double tone = (std::sin(phase) + 0.45 * std::sin(phase * 1.78)) * std::exp(-t / 0.05);
    const double wires = std::exp(-t / (noiseSeconds * 0.4)) * 0.6 + std::exp(-t / (noiseSeconds * 1.6)) * 0.5;
    // Saturation packs the hit: more body for the same peak.
    w[i] = std::tanh(3.0 * (0.8 * tone + n[i] * wires));
  }
  return oneShot("snare", std::move(w), kDrumRate);
}

s3m::Instrument clap(uint32_t seed) {
  Noise noise{seed};
  std::vector<double> n(samplesFor(0.35, kDrumRate));
  for (double& v : n) v = noise.next();
  n = lowPass(highPass(std::move(n), 0.7), 0.5);
  for (size_t i = 0; i < n.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    // Three quick slaps, then the room.
    const double slaps = t < 0.03 ? std::exp(-std::fmod(t, 0.01) / 0.003) : 0.0;
    n[i] = std::tanh(6.0 * n[i] * std::max(slaps, std::exp(-(t - 0.02) / 0.11) * (t >= 0.02 ? 0.8 : 0.0)));
  }
  return oneShot("clap", std::move(n), kDrumRate);
}

s3m::Instrument hat(const char* name, double seconds, uint32_t seed) {
  Noise noise{seed};
  std::vector<double> w(samplesFor(seconds, kCymbalRate));
  const double ring = 330 + (seed >> 3) % 64;  // each kit's hats ring at their own pitch
  for (size_t i = 0; i < w.size(); ++i) w[i] = 0.7 * noise.next() + 0.8 * metal(static_cast<double>(i) / kCymbalRate, ring);
  const Biquad high = Biquad::make(true, 7000, kCymbalRate);
  w = high(high(std::move(w)));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kCymbalRate;
    w[i] *= std::exp(-t / (seconds * 0.35)) * 0.7 + std::exp(-t / (seconds * 0.12)) * 0.3;
  }
  // Driven hard so the hat carries for its peak, then rolled off above 12 kHz: the top is
  // shimmer from 7 kHz up, not hiss.
  return oneShot(name, Biquad::make(false, 12000, kCymbalRate)(drive(std::move(w), 5.0)), kCymbalRate);
}

s3m::Instrument crash(bool reversed, double seconds, uint32_t seed) {
  Noise noise{seed};
  std::vector<double> w(samplesFor(seconds, kCymbalRate));
  const double ring = 410 + seed % 64;
  for (size_t i = 0; i < w.size(); ++i) w[i] = noise.next() + 0.5 * metal(static_cast<double>(i) / kCymbalRate, ring);
  const Biquad high = Biquad::make(true, 3500, kCymbalRate), top = Biquad::make(false, 14000, kCymbalRate);
  w = top(high(high(std::move(w))));
  for (size_t i = 0; i < w.size(); ++i) w[i] *= std::exp(-static_cast<double>(i) / kCymbalRate / (seconds * 0.28));
  if (reversed) std::reverse(w.begin(), w.end());
  return oneShot(reversed ? "reverse crash" : "crash", std::move(w), kCymbalRate);
}

s3m::Instrument noiseLoop(uint32_t seed) {
  Noise noise{seed};
  std::vector<double> w(16384);
  for (double& v : w) v = noise.next();
  // Filter twice around the loop so its seam carries no step.
  w = lowPass(std::move(w), 0.35);
  std::vector<double> twice(w);
  twice.insert(twice.end(), w.begin(), w.end());
  twice = lowPass(std::move(twice), 0.35);
  std::copy(twice.begin() + static_cast<long>(w.size()), twice.end(), w.begin());
  return looped("noise", std::move(w), kDrumRate);
}

s3m::Instrument loopTone(const LoopTone& tone) {
  // The loop holds `cycles` periods of 64 samples; detuned voices run one cycle more or less
  // per loop, so every partial closes the loop exactly.
  constexpr int kPeriod = 64;
  const int cycles = tone.voices > 1 ? 256 : 2;
  std::vector<double> w(static_cast<size_t>(kPeriod * cycles));
  for (int voice = 0; voice < tone.voices; ++voice) {
    const int spread = voice == 0 ? 0 : (voice % 2 == 1 ? 1 : -1) * ((voice + 1) / 2);
    const double voiceCycles = cycles + spread;
    for (int h = 1; h <= tone.harmonics; ++h) {
      if (tone.hollow && h % 2 == 0) continue;
      // A thin tone leaves its lowest harmonics weak, so chords keep out of the bass's way.
      // A corner rounds the top off as a filter would: no buzz in the presence band.
      const double corner = tone.corner > 0 ? 1 + h * h / (tone.corner * tone.corner) : 1;
      const double amp = 1.0 / std::pow(h, tone.slope) / (1 + tone.thin * tone.thin / (h * h)) / corner;
      // Phases that grow with the square of the harmonic spread each voice's peaks over its
      // period, and each voice has its own spread, so the chord swells without spiking.
      const double offset = voice * 1.7 + std::numbers::pi * h * h / tone.harmonics * (1 + 0.37 * voice);
      for (size_t i = 0; i < w.size(); ++i)
        w[i] += amp * std::sin(kTwoPi * h * voiceCycles * static_cast<double>(i) / w.size() + offset);
    }
  }
  // Where detuned voices still meet, a soft limit rounds the peak off: the loop is scaled by
  // its peak, so a rare spike would cost every other sample its level.
  if (tone.voices > 1) w = drive(std::move(w), 1.5);
  return looped(tone.name, std::move(w), static_cast<uint32_t>(std::lround(kMiddleC * kPeriod)));
}

s3m::Instrument pluck(const char* name, double seconds, double brightness, int octave) {
  const double f0 = kMiddleC * std::pow(2.0, octave);
  std::vector<double> w(samplesFor(seconds, kDrumRate));
  for (int h = 1; h <= 12; ++h) {
    // A weak fundamental keeps arpeggios out of the low mids, where pads and bass already sit.
    // The top partials fall away faster: the pluck climbs high in arpeggios, where they would
    // reach past the output's band.
    const double amp = 1.0 / h / (1 + 2.25 / (h * h)) / (1 + h * h / 36.0);
    const double decay = seconds * 0.4 / (1.0 + (h - 1) / brightness);
    for (size_t i = 0; i < w.size(); ++i) {
      const double t = static_cast<double>(i) / kDrumRate;
      w[i] += amp * std::sin(kTwoPi * f0 * h * t + std::numbers::pi * h * h / 12) * std::exp(-t / decay) *
              std::min(1.0, t / 0.002);
    }
  }
  return oneShot(name, std::move(w), static_cast<uint32_t>(std::lround(kDrumRate * kMiddleC / f0)));
}

s3m::Instrument bass(double seconds, double brightness) {
  // Rendered at C-2 at half the drum rate, which keeps c2spd (C-4 at middle C) in 16 bits.
  constexpr uint32_t kRate = kDrumRate / 2;
  const double f0 = kMiddleC / 4;
  std::vector<double> w(samplesFor(seconds, kRate));
  for (int h = 1; f0 * h < 5000; ++h) {
    // A round fundamental that lasts, a bright edge that closes fast, and a dip around 300 Hz
    // where the chords live.
    const double f = f0 * h;
    const double amp = (h == 1 ? 1.2 : 1.0 / h) * (1 - 0.45 * std::exp(-std::pow((f - 300) / 170, 2)));
    const double decay = h == 1 ? seconds * 0.6 : seconds * 0.35 / (1.0 + (h - 1) / brightness);
    for (size_t i = 0; i < w.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      w[i] += amp * std::sin(kTwoPi * f * t) * std::exp(-t / decay) * std::min(1.0, t / 0.002);
    }
  }
  for (double& v : w) v = std::tanh(2.0 * v);
  return oneShot("bass", highPass(std::move(w), 0.998), static_cast<uint32_t>(std::lround(kRate * 4.0)));
}

s3m::Instrument bell(double ratio, double depth) {
  const double f0 = 2 * kMiddleC;
  std::vector<double> w(samplesFor(2.0, kDrumRate));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double index = depth * std::exp(-t / 0.35);
    const double mod = index * std::sin(kTwoPi * f0 * ratio * t);
    w[i] = (std::sin(kTwoPi * f0 * t + mod) + 0.25 * std::sin(kTwoPi * f0 * 2 * t)) * std::exp(-t / 0.7) *
           std::min(1.0, t / 0.001);
  }
  return oneShot("bell", std::move(w), kDrumRate / 2);
}

}  // namespace synth
