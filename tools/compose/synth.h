// The composer's instruments, synthesised in code: drums from noise and pitched sine sweeps,
// tonal loops built from harmonics (bass, pads, lead) and decaying tones (plucks, bells).
// Every generator is deterministic: its noise comes from its own seeded generator.
#pragma once

#include "s3m_writer.h"

#include <cstdint>

namespace synth {

// The pitch every tonal instrument is tuned to: S3M note C-4 sounds at middle C.
constexpr double kMiddleC = 261.6255653;

s3m::Instrument kick(const char* name, double startHz, double endHz, double seconds);
// Noise over a tuned body; `seed` gives each kit its own noise.
s3m::Instrument snare(uint32_t seed, double toneHz, double noiseSeconds);
s3m::Instrument clap(uint32_t seed);
// Hats and cymbals are rendered at 44100 Hz, so their sizzle reaches past 10 kHz.
s3m::Instrument hat(const char* name, double seconds, uint32_t seed);
s3m::Instrument crash(bool reversed, double seconds, uint32_t seed);
// Looped noise for risers and wind; pitch slides move its colour.
s3m::Instrument noiseLoop(uint32_t seed);

// A looped tone of several slightly detuned voices, each a sum of harmonics with amplitude
// 1 / h^slope up to `harmonics` (odd harmonics only when `hollow`). `voices` detuned copies
// spread by one cycle per loop each give the slow chorus of pads. Nothing sounds below the
// fundamental. `thin` weakens the lowest harmonics (h by 1 / (1 + (thin / h)^2)); above
// `corner` they fall a further 12 dB an octave (h by 1 / (1 + (h / corner)^2)), 0 for none.
struct LoopTone {
  const char* name;
  int harmonics;
  double slope;
  bool hollow;
  int voices;
  double thin = 0;
  double corner = 0;
};
s3m::Instrument loopTone(const LoopTone& tone);

// A decaying tone: harmonics that fade faster the higher they are (a plucked string) or an FM
// bell with its inharmonic partial.
// octave places the rendered pitch relative to middle C.
s3m::Instrument pluck(const char* name, double seconds, double brightness, int octave);
// The bass: a lasting round fundamental under a bright edge that closes fast, gently saturated.
s3m::Instrument bass(double seconds, double brightness);
// ratio: the modulator's frequency over the carrier's; index: the modulation's depth at the strike.
s3m::Instrument bell(double ratio, double index);

}  // namespace synth
