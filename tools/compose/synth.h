// The composer's instruments, synthesised in code: drums from noise and pitched sine sweeps,
// tonal loops built from harmonics (bass, pads, lead) and decaying tones (plucks, bells).
// Every generator is deterministic: its noise comes from its own seeded generator.
#pragma once

#include "s3m_writer.h"

namespace synth {

// The pitch every tonal instrument is tuned to: S3M note C-4 sounds at middle C.
constexpr double kMiddleC = 261.6255653;

s3m::Instrument kick(const char* name, double startHz, double endHz, double seconds);
s3m::Instrument snare();
s3m::Instrument clap();
s3m::Instrument hat(const char* name, double seconds);
s3m::Instrument crash(bool reversed);
// Looped noise for risers and wind; pitch slides move its colour.
s3m::Instrument noiseLoop();

// A looped tone of several slightly detuned voices, each a sum of harmonics with amplitude
// 1 / h^slope up to `harmonics` (odd harmonics only when `hollow`). `voices` detuned copies
// spread by one cycle per loop each give the slow chorus of pads.
struct LoopTone {
  const char* name;
  int harmonics;
  double slope;
  bool hollow;
  int voices;
  double sub;       // level of a sine one octave down
};
s3m::Instrument loopTone(const LoopTone& tone);

// A decaying tone: harmonics that fade faster the higher they are (a plucked string) or an FM
// bell with its inharmonic partial.
// octave places the rendered pitch relative to middle C (bass plucks sit two octaves down).
s3m::Instrument pluck(const char* name, double seconds, double brightness, int octave);
s3m::Instrument bell();

}  // namespace synth
