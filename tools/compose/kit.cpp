/*
 * Builds the instrument set and panning for a piece and adds the drum gestures its grooves share.
 * addKit picks one row of voicing numbers, has synth make each instrument from it and keeps what
 * addInstrument returns in a Kit. The drum helpers then take that Kit, so addKit has to run before
 * them. They write through Score::play, Score::cut and steps, counting in absolute rows.
 */
#include "kit.h"

#include "phrases.h"
#include "synth.h"

// Entries stand in the order of the Channel enum, so a channel added or moved there needs the same
// change here. The lead sits at 6 and its echo at 12.
std::vector<uint8_t> channelPans() {
  // Rhythm and bass in the middle, pads and echoes spread so each echo answers from the
  // other side.
  return {7, 8, 11, 4, 7, 2, 13, 7, 6, 12, 3, 12, 10, 8, 9, 4};
}

namespace {

// What makes one piece's instruments its own: every generator's settings and noise seeds.
struct Voicing {
  // kVoicings fills these fields by position, so their order here must match the order of the
  // numbers in each row.
  double kickHz[2], kickSeconds, softKickHz[2], softKickSeconds;
  // addKit adds 1 to 7 to it, giving each noise-based instrument its own seed.
  uint32_t seed;  // the noise of snare, clap, hats, cymbals and riser derive from it
  double snareHz, snareNoise, hatSeconds, openHatSeconds, crashSeconds;
  double bass[2];  // pluck seconds, brightness
  synth::LoopTone sub, pad, lead, flute;
  double pluck[2], keys[2], bell[2];  // seconds and brightness; bell: ratio and depth
};

// The intro: soft and airy. The journey: hard, bright and buzzing. The closing: warm and round.
const Voicing kVoicings[] = {
    {{150, 46}, 0.5, {105, 42}, 0.6, 0x1A7E0, 200, 0.09, 0.12, 0.5, 1.9, {0.6, 2.5},
     {"sub", 3, 2.0, false, 1}, {"pad", 16, 1.3, false, 5, 0.8, 3.5}, {"lead", 28, 0.9, false, 2, 0.8, 10},
     {"flute", 15, 1.4, true, 2, 1.8, 8}, {0.7, 5.0}, {1.8, 1.8}, {3.5, 1.5}},
    {{200, 52}, 0.38, {120, 45}, 0.5, 0x70A11, 180, 0.12, 0.2, 0.6, 1.5, {0.35, 5.0},
     {"sub", 4, 1.8, false, 1}, {"pad", 14, 1.0, false, 4, 0.8, 3}, {"lead", 16, 0.8, false, 3, 0.8, 16},
     {"flute", 13, 1.5, true, 2, 1.8, 8}, {0.4, 7.0}, {1.2, 2.5}, {2.0, 3.0}},
    {{130, 44}, 0.55, {100, 40}, 0.65, 0xC105E, 165, 0.08, 0.14, 0.6, 2.0, {0.7, 2.0},
     {"sub", 2, 2.0, false, 1}, {"pad", 14, 1.5, false, 6, 0.8, 4}, {"lead", 22, 1.0, false, 2, 0.8, 10},
     {"flute", 24, 1.1, false, 3, 1.8, 8}, {0.8, 4.0}, {2.0, 2.4}, {3.5, 2.0}},
};

}  // namespace

// The enum value of voice is the row index into kVoicings, so Voice and the table must keep the
// same order.
Kit addKit(Score& s, Voice voice) {
  const Voicing& v = kVoicings[static_cast<int>(voice)];
  Kit k{};
  k.kick = s.addInstrument(synth::kick("kick", v.kickHz[0], v.kickHz[1], v.kickSeconds));
  k.softKick = s.addInstrument(synth::kick("soft kick", v.softKickHz[0], v.softKickHz[1], v.softKickSeconds));
  k.snare = s.addInstrument(synth::snare(v.seed + 1, v.snareHz, v.snareNoise));
  k.clap = s.addInstrument(synth::clap(v.seed + 2));
  k.hat = s.addInstrument(synth::hat("closed hat", v.hatSeconds, v.seed + 3));
  k.openHat = s.addInstrument(synth::hat("open hat", v.openHatSeconds, v.seed + 4));
  k.crash = s.addInstrument(synth::crash(false, v.crashSeconds, v.seed + 5));
  k.reverseCrash = s.addInstrument(synth::crash(true, v.crashSeconds, v.seed + 6));
  k.noise = s.addInstrument(synth::noiseLoop(v.seed + 7));
  k.bass = s.addInstrument(synth::bass(v.bass[0], v.bass[1]));
  k.sub = s.addInstrument(synth::loopTone(v.sub));
  k.pad = s.addInstrument(synth::loopTone(v.pad));
  k.lead = s.addInstrument(synth::loopTone(v.lead));
  k.flute = s.addInstrument(synth::loopTone(v.flute));
  k.pluck = s.addInstrument(synth::pluck("pluck", v.pluck[0], v.pluck[1], 1));
  k.keys = s.addInstrument(synth::pluck("keys", v.keys[0], v.keys[1], 0));
  k.bell = s.addInstrument(synth::bell(v.bell[0], v.bell[1]));
  // The reverse crash was built with this same length; riseInto needs it to work out how early to
  // start.
  k.reverseSeconds = v.crashSeconds;
  return k;
}

void crash(Score& s, const Kit& k, int row, int volume) { s.play(row, kCrash, 60, k.crash, volume); }

// Starts the sample early by its own length, rounded to whole rows: 1.5 s over rows of 0.11 s is
// 13.6, so it starts 14 rows before row. That many rows must exist ahead of it.
void riseInto(Score& s, const Kit& k, int row, double rowSeconds, int volume) {
  s.play(row - static_cast<int>(k.reverseSeconds / rowSeconds + 0.5), kCrash, 60, k.reverseCrash, volume);
}

// Overlays an existing groove: steps skips the dots, so hits between the additions stay. Bars are
// written whole, so rows should be a multiple of 16. The kick instrument is a parameter, so a
// piece can pass either kick.
void vary(Score& s, const Kit& k, int first, int rows, int kick, int volume) {
  for (int bar = 0; bar * 16 < rows; ++bar) {
    const int at = first + bar * 16;
    // Strength 3 at volume 50 comes out as 17, on rows 7 and 14 of the bar.
    if (bar % 4 == 1) steps(s, at, 16, kSnare, k.snare, 60, ".......3......3.", volume);
    if (bar % 4 == 3) {
      steps(s, at, 16, kKick, kick, 60, "..............7.", volume);
      steps(s, at, 16, kOpenHat, k.openHat, 60, "...............6", volume);
    }
  }
}

// end is exclusive: with end at 128 the roll fills rows 124 to 127, so at least four rows must
// precede it.
void fill(Score& s, const Kit& k, int end, int variant) {
  struct Roll { const char* snare; const char* kick; const char* hat; };
  static const Roll rolls[] = {
      {"6789", "9.9.", "...."}, {"7.89", "9..9", ".5.."}, {"5566", "9.7.", "..77"},
      {"9.79", ".9.9", "...."}, {"4689", "9...", ".4.5"}, {"8.8.", "9.99", "...."},
  };
  // Wraps round the table, so variant 6 is variant 0 again.
  const Roll& roll = rolls[variant % std::size(rolls)];
  // Clears the groove first, because steps leaves dotted rows alone and old hits would show
  // through the roll. Done after the steps calls, it would cut the roll itself.
  for (int ch : {kKick, kSnare, kHat, kOpenHat})
    for (int r = end - 4; r < end; ++r) s.cut(r, ch);
  steps(s, end - 4, 4, kSnare, k.snare, 60, roll.snare, 50);
  steps(s, end - 4, 4, kKick, k.kick, 60, roll.kick, 56);
  // Plays the open hat sample on the closed hat's channel; kOpenHat gets only the cuts above.
  steps(s, end - 4, 4, kHat, k.openHat, 60, roll.hat, 34);
}
