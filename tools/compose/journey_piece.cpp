#include "demo_timeline.h"
#include "kit.h"
#include "phrases.h"
#include "pieces.h"

namespace {

// The city theme: eight bars over Am F C G, in two halves.
const std::string kThemeA =
    "A4 . . . C5 . E5 . . . D5 . C5 . . . "
    "A4 . . . . . . . . . . . G4 . A4 . "
    "C5 . . . E5 . G5 . . . E5 . D5 . C5 . "
    "B4 . . . . . . . D5 . . . B4 . G4 . ";
const std::string kThemeB =
    "A4 . . . C5 . E5 . . . A5 . G5 . E5 . "
    "F5 . . . E5 . C5 . . . A4 . C5 . . . "
    "E5 . . . D5 . C5 . . . G4 . C5 . E5 . "
    "D5 . . . . . . . B4 . . . . . - . ";
const std::string kTheme = kThemeA + kThemeB;

// The tunnel hook: one bar, repeated.
const char* const kHook = "A4 - A5 - E5 - A4 - G5 - E5 - C5 - D5 - ";

// The lead's expression: vibrato on held notes, and a slide into the first note of every
// other bar.
void sing(Score& s, int first, int channel, int instrument, const std::string& text, int volume) {
  const Phrase phrase = melody(text);
  playPhrase(s, first, channel, instrument, phrase, volume);
  vibrato(s, first, channel, phrase, 0x43);
  for (int bar = 1; bar * 16 < phrase.rows; bar += 2) slideInto(s, first + bar * 16, channel, 0x30);
}

struct Groove {
  bool kick = true;
  bool openHats = false;
  bool busyHats = false;
  bool clapAndSnare = false;  // the harder backbeat
};

void drums(Score& s, const Kit& k, int first, int rows, Groove g) {
  if (g.kick) steps(s, first, rows, kKick, k.kick, 60, "9...9...9...9...", 64);
  steps(s, first, rows, kSnare, g.clapAndSnare ? k.snare : k.clap, 60, "....9.......9...", 46);
  if (g.clapAndSnare) steps(s, first, rows, kNoise, k.clap, 60, "....9.......9..4", 40);
  steps(s, first, rows, kHat, k.hat, 60, g.busyHats ? "5.9.5.9.5.9.5.96" : "..9...9...9...9.", 40);
  if (g.openHats) steps(s, first, rows, kOpenHat, k.openHat, 60, "..7...7...7...7.", 36);
  if (g.kick) vary(s, k, first, rows, k.kick, 50);
}

// Rolling techno bass: the kick owns the beat, the bass fills the sixteenths after it.
void rollingBass(Score& s, const Kit& k, int first, int rows, const Progression& p) {
  bassLine(s, first, rows, p, kBass, k.bass, 33, ".rrr.rro.rrr.rrf", 32);
}

// Everything stops for one beat before a drop.
void silence(Score& s, int first, int rows) {
  for (int ch = 0; ch < kChannels; ++ch)
    for (int r = 0; r < rows; ++r) s.cut(first + r, ch);
}

// A noise sweep rising over the range.
void riser(Score& s, const Kit& k, int first, int rows, int slide, int from, int to) {
  s.play(first, kNoise, 48, k.noise, from);
  for (int r = 0; r < rows; ++r) s.effect(first + r, kNoise, 'F', slide);
  fade(s, first, rows, kNoise, from, to);
}

}  // namespace

Score composeJourney() {
  Score s("Vantorine: passage", channelPans(), 6);
  const Kit k = addKit(s, Voice::journey);
  const std::vector<int> pad = {kPadA, kPadB, kPadC};

  // Risers sit well under the drops; the second drop is the hardest; the park is the lightest.
  using namespace timeline::journey;
  const int funnel = s.section("funnel", 132, kTube, 30);
  const int tube = s.section("tube", 128, kMorph, 64);
  const int morph = s.section("morph", 52, kCorridor, 30);
  const int corridor = s.section("corridor", 192, kCity, 64);
  const int city = s.section("city", 336, kPark, 63);
  const int park = s.section("park", 336, kBall, 41);
  const int ball = s.section("ball", 192, kSecondFlight, 59);
  const int finale = s.section("finale", 216, kEnd + kOverrun, 55);  // at the city's tempo
  s.loopTo("city");

  // Funnel: a riser over a held A minor, the arpeggio opening up; no drums. One beat of
  // silence before the drop.
  const Progression hold("Am", 128);
  chords(s, funnel, 128, hold, pad, k.pad, 45, held(128), 30);
  for (int ch : pad) fade(s, funnel, 128, ch, 2, 28);
  chords(s, funnel, 128, hold, {kBass}, k.sub, 33, held(128), 28);
  fade(s, funnel, 128, kBass, 3, 28);
  arpeggio(s, funnel, 64, hold, kArp, k.pluck, 57, "0120", 30);
  arpeggio(s, funnel + 64, 64, hold, kArp, k.pluck, 57, "01234567", 30);
  fade(s, funnel, 128, kArp, 4, 40);
  echo(s, funnel, 128, kArp, kArpEcho, 3, 0.4);
  riser(s, k, funnel, 128, 2, 2, 36);
  riseInto(s, k, funnel + 128, s.find("funnel").rowSeconds(), 40);
  silence(s, funnel + 128, 4);

  // Tube: the drop.
  const Progression drop("Am F Am G", 32);
  for (int r = 0; r < 128; r += 64) crash(s, k, tube + r, 56);
  drums(s, k, tube, 128, {});
  rollingBass(s, k, tube, 128, drop);
  chords(s, tube, 128, drop, pad, k.pad, 45, "..9-..9-..9-..5-", 30);
  arpeggio(s, tube, 128, drop, kArp, k.pluck, 69, "0.1.2.1.", 24);
  fill(s, k, tube + 128, 0);

  // Morph: the beat thins, the arpeggio climbs an octave a bar, a roll builds; one beat of silence.
  crash(s, k, morph, 40);
  drums(s, k, morph, 16, {});
  rollingBass(s, k, morph, 16, drop);
  for (int bar = 0; bar < 3; ++bar) {
    arpeggio(s, morph + 16 * bar, 16, hold, kArp, k.pluck, 57 + 12 * bar, "0123", 26 + 6 * bar);
  }
  echo(s, morph, 48, kArp, kArpEcho, 3, 0.45);
  steps(s, morph + 16, 16, kSnare, k.snare, 60, "4...4...4.4.4.4.", 40);
  steps(s, morph + 32, 16, kSnare, k.snare, 60, "5555666677778899", 46);
  for (int r = 40; r < 48; ++r) s.effect(morph + r, kSnare, 'Q', 3);
  chords(s, morph, 48, hold, pad, k.pad, 45, held(48), 30);
  for (int ch : pad) fade(s, morph, 48, ch, 20, 34);
  riser(s, k, morph + 16, 32, 8, 6, 40);
  riseInto(s, k, morph + 48, s.find("morph").rowSeconds(), 40);
  silence(s, morph + 48, 4);

  // Corridor: the second drop, harder: snare and clap together, open and busy hats, the hook.
  for (int r = 0; r < 192; r += 64) crash(s, k, corridor + r, 60);
  drums(s, k, corridor, 192, {true, true, true, true});
  rollingBass(s, k, corridor, 192, drop);
  chords(s, corridor, 192, drop, pad, k.pad, 45, "..9-..9-..9-..5-", 34);
  for (int bar = 0; bar < 12; ++bar)
    if (bar % 4 != 3) playPhrase(s, corridor + 16 * bar, kLead, k.lead, melody(kHook), 42);
  for (int bar = 1; bar < 12; bar += 4) slideInto(s, corridor + 16 * bar + 2, kLead, 0x60);
  echo(s, corridor, 192, kLead, kLeadEcho, 3, 0.45);
  arpeggio(s, corridor + 128, 64, drop, kArp, k.pluck, 69, "0121", 24);
  fill(s, k, corridor + 64, 1);
  fill(s, k, corridor + 128, 2);
  fill(s, k, corridor + 192, 3);

  // City: groove under the melodic lead, twice, then a bar of variation and a fill.
  const Progression verse("Am F C G", 16);
  for (int r = 0; r < 320; r += 128) crash(s, k, city + r, 48);
  drums(s, k, city, 336, {true, false, true});
  bassLine(s, city, 336, verse, kBass, k.bass, 33, "r.ro.rr.r.ro.r.o", 32);
  chords(s, city, 336, verse, pad, k.pad, 45, "9...............", 24);
  sing(s, city, kLead, k.lead, kTheme, 34);
  sing(s, city + 128, kLead, k.lead, kTheme, 36);
  // The second time round the flute doubles the lead an octave up.
  playPhrase(s, city + 128, kBell, k.flute, melody(kTheme), 18, 12);
  echo(s, city, 256, kLead, kLeadEcho, 3, 0.4);
  // The arpeggio climbs to the chord's top tone under the bells' counter-melody.
  arpeggio(s, city + 128, 128, verse, kArp, k.pluck, 69, "0.1.2.1.", 22);
  arpeggio(s, city + 256, 80, verse, kArp, k.pluck, 69, "0.1.2.3.2.1.2.1.", 22);
  echo(s, city + 128, 208, kArp, kArpEcho, 3, 0.4);
  playPhrase(s, city + 256, kCounter, k.bell, melody(
      "E6 . . . . . . . C6 . . . . . . . A5 . . . . . . . C6 . . . . . . . "
      "G5 . . . . . . . B5 . . . . . . . D6 . . . . . . . B5 . . . . . . . "), 26);
  fill(s, k, city + 128, 4);
  fill(s, k, city + 256, 5);
  fill(s, k, city + 336, 0);

  // Park: the breakdown. No kick, no bass line; bells carry the theme, pads open, a light shaker.
  const Progression light("F C G Am", 16);
  s.cut(park, kLead);
  s.cut(park, kBass);
  crash(s, k, park, 30);
  chords(s, park, 336, light, pad, k.pad, 45, "9...............", 26);
  // A soft sub keeps the breakdown from floating away from the room.
  chords(s, park, 336, light, {kBass}, k.sub, 33, "9...............", 22);
  steps(s, park, 320, kHat, k.hat, 60, "3.2.5.2.3.2.5.2.", 40);
  steps(s, park + 64, 256, kOpenHat, k.openHat, 60, "........4.......", 24);
  // The keys open out under the flute and come back to their figure after it.
  arpeggio(s, park, 128, light, kArp, k.keys, 60, "0..1..2.", 24);
  arpeggio(s, park + 128, 128, light, kArp, k.keys, 60, "0...2...1..3.2..", 20);
  arpeggio(s, park + 256, 64, light, kArp, k.keys, 60, "0..1..2.", 24);
  echo(s, park, 320, kArp, kArpEcho, 3, 0.4);
  // The bells' call and its answer; under the flute they hold one chord tone a bar, then the
  // call returns.
  const Phrase call = melody(
      "C6 . . . . . . . A5 . . . . . . . G5 . . . . . . . E5 . . . . . . . "
      "D5 . . . . . . . E5 . G5 . A5 . . . . . . . . . . . C6 . . . B5 . . . ");
  playPhrase(s, park, kBell, k.bell, call, 34);
  playPhrase(s, park + 64, kBell, k.bell, melody(
      "A5 . . . . . . . C6 . . . . . . . G5 . . . . . . . E6 . . . . . . . "
      "D6 . . . . . . . B5 . . . G5 . . . A5 . . . . . . . . . . . E5 . . . "), 34);
  playPhrase(s, park + 128, kBell, k.bell, melody(
      "A5 . . . . . . . . . . . . . . . G5 . . . . . . . . . . . . . . . "
      "B5 . . . . . . . . . . . . . . . C6 . . . . . . . . . . . . . . . "
      "F5 . . . . . . . . . . . . . . . E5 . . . . . . . . . . . . . . . "
      "D5 . . . . . . . . . . . . . . . E5 . . . . . . . . . . . . . . . "), 26);
  playPhrase(s, park + 256, kBell, k.bell, call, 34);
  echo(s, park, 320, kBell, kCounter, 6, 0.4);
  sing(s, park + 128, kLead, k.flute, kTheme, 26);
  echo(s, park + 128, 128, kLead, kLeadEcho, 3, 0.4);
  steps(s, park + 320, 16, kSnare, k.snare, 60, "3.3.4.4.5566789.", 44);
  riseInto(s, k, park + 336, s.find("park").rowSeconds(), 40);

  // Ball: the hypnotic arpeggio over a four-on-the-floor, barely changing; a tracker arpeggio
  // flickers through the chords above it.
  const Progression spin("Am Am Am G", 16);
  crash(s, k, ball, 46);
  s.cut(ball, kLead);
  s.cut(ball, kBell);
  drums(s, k, ball, 192, {true, true, false});
  bassLine(s, ball, 192, spin, kBass, k.bass, 33, "..r...r...r...r.", 32);
  chords(s, ball, 192, spin, pad, k.pad, 45, "9...............", 20);
  arpeggio(s, ball, 64, spin, kArp, k.pluck, 57, "0214021402140214", 30);
  arpeggio(s, ball + 64, 128, spin, kArp, k.pluck, 57, "0214352402143524", 32);
  echo(s, ball, 192, kArp, kArpEcho, 3, 0.5);
  chordArpeggio(s, ball + 32, 160, spin, kBell, k.lead, 69, 16);
  arpeggio(s, ball + 96, 96, spin, kCounter, k.bell, 69, "0.......2.......", 24);
  fill(s, k, ball + 192, 1);

  // Finale: the last chorus with everything, then the ending on a held A minor that dies away
  // before the hall.
  s.cut(finale, kBell);
  s.cut(finale, kCounter);
  for (int r = 0; r < 192; r += 64) crash(s, k, finale + r, 54);
  drums(s, k, finale, 192, {true, true, true});
  bassLine(s, finale, 192, verse, kBass, k.bass, 33, "r.ro.rr.r.ro.r.o", 32);
  chords(s, finale, 192, verse, pad, k.pad, 45, "9.......9.......", 26);
  sing(s, finale, kLead, k.lead, kTheme, 38);
  sing(s, finale + 128, kLead, k.lead, kThemeB, 38);
  playPhrase(s, finale, kBell, k.flute, melody(kTheme + kThemeB), 18, 12);
  echo(s, finale, 192, kLead, kLeadEcho, 3, 0.4);
  arpeggio(s, finale, 128, verse, kArp, k.pluck, 69, "0.1.2.1.", 22);
  arpeggio(s, finale + 128, 64, verse, kArp, k.pluck, 69, "0.2.1.3.0.2.1.2.", 22);
  fill(s, k, finale + 64, 2);
  fill(s, k, finale + 128, 3);
  const int ending = finale + 192;
  for (int ch = 0; ch < kChannels; ++ch) s.cut(ending, ch);
  crash(s, k, ending, 56);
  s.play(ending, kKick, 45, k.kick, 60);
  chords(s, ending, 24, hold, pad, k.pad, 45, held(24), 40);
  chords(s, ending, 24, hold, {kBass}, k.sub, 33, held(24), 44);
  playPhrase(s, ending, kLead, k.lead, melody("A5 . . . . . . . . . . . . . . . . . ."), 36);
  for (int ch : {kPadA, kPadB, kPadC, kBass, kLead}) volumeSlide(s, ending + 4, 14, ch, -1);
  for (int ch = 0; ch < kChannels; ++ch) s.cut(ending + 19, ch);
  return s;
}
