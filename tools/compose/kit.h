// What the three pieces share: the channel layout (16 channels, panned across the field) and
// the instrument kit, added to a score in one go.
#pragma once

#include "score.h"

enum Channel {
  kKick, kSnare, kHat, kOpenHat, kBass, kPadA, kPadB, kPadC,
  kLead, kLeadEcho, kArp, kArpEcho, kBell, kCrash, kNoise, kCounter, kChannels
};

std::vector<uint8_t> channelPans();

// Each piece's last row ends this long after the picture moves on, so that the module is
// replaced (or the demo ends) before it loops; its last bars fall silent before that.
constexpr double kOverrun = 0.3;

struct Kit {
  int kick, softKick, snare, clap, hat, openHat, crash, reverseCrash, noise;
  int bass, sub, pad, lead, flute, pluck, keys, bell;
  double reverseSeconds;  // how long the reverse crash takes to rise
};

// Each piece has its own voicing of the kit.
enum class Voice { intro, journey, closing };
Kit addKit(Score& score, Voice voice);

void crash(Score& score, const Kit& kit, int row, int volume);

// A reverse crash that peaks as `row` begins; rowSeconds is the length of the rows before it.
void riseInto(Score& score, const Kit& kit, int row, double rowSeconds, int volume);

// Keeps a groove from looping unchanged: in every four bars the second answers with ghost
// snares and the fourth ends on a kick pickup and an open hat.
void vary(Score& score, const Kit& kit, int first, int rows, int kick, int volume);

// The last beat before `end` rolls into the next downbeat; each variant rolls its own way.
void fill(Score& score, const Kit& kit, int end, int variant);
