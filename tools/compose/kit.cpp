#include "kit.h"

#include "synth.h"

std::vector<uint8_t> channelPans() {
  // Rhythm and bass in the middle, pads and echoes spread so each echo answers from the
  // other side.
  return {7, 7, 10, 5, 7, 3, 12, 8, 6, 10, 4, 11, 9, 7, 8, 5};
}

Kit addKit(Score& s) {
  Kit k{};
  k.kick = s.addInstrument(synth::kick("kick", 160, 48, 0.5));
  k.softKick = s.addInstrument(synth::kick("soft kick", 110, 42, 0.6));
  k.snare = s.addInstrument(synth::snare());
  k.clap = s.addInstrument(synth::clap());
  k.hat = s.addInstrument(synth::hat("closed hat", 0.08));
  k.openHat = s.addInstrument(synth::hat("open hat", 0.4));
  k.crash = s.addInstrument(synth::crash(false));
  k.reverseCrash = s.addInstrument(synth::crash(true));
  k.noise = s.addInstrument(synth::noiseLoop());
  k.bass = s.addInstrument(synth::pluck("bass", 0.5, 3.0, -2));
  k.sub = s.addInstrument(synth::loopTone({"sub", 3, 2.0, false, 1, 0.5}));
  k.pad = s.addInstrument(synth::loopTone({"pad", 10, 1.4, false, 5, 0.0}));
  k.lead = s.addInstrument(synth::loopTone({"lead", 14, 1.0, false, 2, 0.0}));
  k.flute = s.addInstrument(synth::loopTone({"flute", 7, 2.0, true, 2, 0.0}));
  k.pluck = s.addInstrument(synth::pluck("pluck", 0.6, 4.0, 1));
  k.keys = s.addInstrument(synth::pluck("keys", 1.6, 1.5, 0));
  k.bell = s.addInstrument(synth::bell());
  return k;
}
