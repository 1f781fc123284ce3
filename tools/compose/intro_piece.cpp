#include "demo_timeline.h"
#include "kit.h"
#include "phrases.h"
#include "pieces.h"

namespace {

// The theme: four bars over Dm Bb F C.
const char* const kTheme =
    "D5 . . . . . A4 . . . C5 . D5 . . . "
    "F5 . . . . . E5 . D5 . . . C5 . . . "
    "C5 . . . . . A4 . . . F4 . G4 . A4 . "
    "G4 . . . . . . . E4 . . . . . . - ";

// Downtempo beat, one bar: kick, snare, hats.
void beat(Score& s, const Kit& k, int first, int rows, bool full) {
  steps(s, first, rows, kKick, k.kick, 60, "9......5..8.....", 56);
  steps(s, first, rows, kSnare, k.snare, 60, "....9.......9..2", 44);
  steps(s, first, rows, kHat, k.hat, 60, full ? "7.4.8.4.7.4.8.45" : "6.3.6.3.6.3.6.3.", 30);
  if (full) steps(s, first, rows, kOpenHat, k.openHat, 60, "..............6.", 22);
}

// The last beat of a section rolls into the next downbeat.
void fill(Score& s, const Kit& k, int end) {
  for (int ch : {kKick, kSnare, kHat, kOpenHat})
    for (int r = end - 4; r < end; ++r) s.cut(r, ch);
  steps(s, end - 4, 4, kSnare, k.snare, 60, "5689", 50);
  steps(s, end - 4, 4, kKick, k.kick, 60, "8.7.", 50);
}

void crash(Score& s, const Kit& k, int row, int volume) { s.play(row, kCrash, 60, k.crash, volume); }

// A reverse crash that peaks as the row `end` begins; rowSeconds is the section's row length.
void riseInto(Score& s, const Kit& k, int end, double rowSeconds) {
  s.play(end - static_cast<int>(1.55 / rowSeconds + 0.5), kCrash, 60, k.reverseCrash, 40);
}

double rowSeconds(const SectionPlan& p) { return (p.end - p.start) / p.rows; }

}  // namespace

Score composeIntro() {
  Score s("Vantorine: arrival", channelPans(), 6);
  const Kit k = addKit(s);
  const std::vector<int> pad = {kPadA, kPadB, kPadC};
  const Progression verse("Dm Bb F C", 16);

  using namespace timeline::intro;
  const double* captions = timeline::kCaptions;
  const int dawn = s.section("dawn", 64, kFlood);
  const int swell = s.section("swell", 32, timeline::kLogo - 1);
  s.section("logo fade", 4, kStars);  // the logo fades to black
  const int stars = s.section("stars", 20, kShuttle);
  const int flight = s.section("flight", 11, kShuttle + captions[0]);
  const int roll = flight + 3;
  const int presents = s.section("presents", 64, kShuttle + captions[1]);
  const int aDemo = s.section("a demo", 64, kShuttle + captions[2]);
  const int dunmoral = s.section("at dunmoral", 44, kStation);
  const int station = s.section("station", 88, kTitle - 2);  // the fade to black
  const int breath = s.section("breath", 8, kTitle);
  const int title = s.section("title", 32, kEnd + kOverrun);
  s.loopTo("dawn");

  // Dawn: pads rise out of silence over a slow heartbeat; a few bells fall like light.
  chords(s, dawn, 64, verse, pad, k.pad, 57, "9...............", 30);
  for (int ch : pad) fade(s, dawn, 56, ch, 2, 28);
  chords(s, dawn, 64, verse, {kBass}, k.sub, 38, "9...............", 30);
  fade(s, dawn, 48, kBass, 0, 30);
  steps(s, dawn, 64, kKick, k.softKick, 60, "9.......5.......", 26);
  playPhrase(s, dawn, kBell, k.bell, melody(
      "- - - - D6 . . . . . . . . . . . - - - - A5 . . . . . . . . . . . "
      "- - - - F5 . . . . . . . C6 . . . - - - - E5 . . . . . . . . . . ."), 26);
  echo(s, dawn, 64, kBell, kCounter, 6, 0.5);

  // Swell: the glow floods the logo; everything climbs into the fade.
  const Progression lift("Bb C", 16);
  chords(s, swell, 32, lift, pad, k.pad, 58, "9...............", 30);
  for (int ch : pad) fade(s, swell, 32, ch, 30, 48);
  chords(s, swell, 32, lift, {kBass}, k.sub, 34, "9...............", 44);
  steps(s, swell, 24, kKick, k.softKick, 60, "9...5...", 30);
  arpeggio(s, swell, 32, lift, kArp, k.pluck, 62, "0123456701234567", 30);
  fade(s, swell, 32, kArp, 6, 34);
  echo(s, swell, 32, kArp, kArpEcho, 3, 0.45);
  s.play(swell, kNoise, 48, k.noise, 4);
  for (int r = 0; r < 32; ++r) s.effect(swell + r, kNoise, 'F', 6);
  fade(s, swell, 32, kNoise, 4, 26);
  riseInto(s, k, stars, rowSeconds(s.find("swell")));

  // Stars: black, then the star field; a held chord and twinkling bells, no pulse.
  const Progression dark("Dm", 20);
  s.cut(stars, kNoise);
  s.cut(stars, kArp);
  chords(s, stars, 20, dark, pad, k.pad, 57, "9...................", 26);
  for (int ch : pad) fade(s, stars, 20, ch, 34, 20);
  chords(s, stars, 20, dark, {kBass}, k.sub, 38, "9...................", 36);
  playPhrase(s, stars, kBell, k.bell, melody("A6 . . D6 . . F6 . . C6 . . . G5 . . A5 . . ."), 22);
  echo(s, stars, 20, kBell, kCounter, 2, 0.5);

  // Roll: the flight starts; a snare roll pulls the beat in.
  chords(s, roll, 8, Progression("C", 8), pad, k.pad, 55, "9.......", 30);
  for (int ch : pad) fade(s, roll, 8, ch, 24, 40);
  s.play(roll, kBass, 48, k.sub, 40);
  steps(s, roll, 8, kSnare, k.snare, 60, "23344689", 50);
  steps(s, roll, 8, kKick, k.kick, 60, "7.......", 40);
  s.play(roll, kNoise, 60, k.noise, 6);
  for (int r = 0; r < 8; ++r) s.effect(roll + r, kNoise, 'F', 10);
  fade(s, roll, 8, kNoise, 6, 24);

  // The shuttle flight: three phrases, one per caption, each opened by a crash.
  s.cut(presents, kNoise);
  for (int first : {presents, aDemo}) {
    crash(s, k, first, 44);
    beat(s, k, first, 64, first == aDemo);
    chords(s, first, 64, verse, pad, k.pad, 57, "9...............", 24);
    bassLine(s, first, 64, verse, kBass, k.bass, 38, "r.....r...o.r...", 50);
    arpeggio(s, first, 64, verse, kArp, k.pluck, 62, "0.1.2.3.2.1.3.2.", first == aDemo ? 30 : 24);
    echo(s, first, 64, kArp, kArpEcho, 3, 0.45);
    fill(s, k, first + 64);
  }
  playPhrase(s, aDemo, kLead, k.flute, melody(kTheme), 34);
  echo(s, aDemo, 64, kLead, kLeadEcho, 3, 0.4);

  const Progression close("Dm Bb C", 16);
  crash(s, k, dunmoral, 44);
  beat(s, k, dunmoral, 44, true);
  chords(s, dunmoral, 44, close, pad, k.pad, 57, "9...............", 26);
  bassLine(s, dunmoral, 44, close, kBass, k.bass, 38, "r.....r...o.r...", 50);
  arpeggio(s, dunmoral, 44, close, kArp, k.pluck, 62, "0.1.2.3.2.1.3.2.", 30);
  echo(s, dunmoral, 44, kArp, kArpEcho, 3, 0.45);
  playPhrase(s, dunmoral, kLead, k.flute, melody(
      "A5 . . . . . F5 . . . D5 . E5 . F5 . "
      "F5 . . . . . D5 . . . Bb4 . C5 . D5 . "
      "E5 . . . . . . . - - - -"), 32);
  echo(s, dunmoral, 44, kLead, kLeadEcho, 3, 0.4);
  fill(s, k, dunmoral + 44);

  // Station: the full arrangement, theme on the lead, bells answering; then it opens out.
  const Progression full("Dm Bb F C Bb C", 16);
  crash(s, k, station, 50);
  crash(s, k, station + 64, 40);
  beat(s, k, station, 88, true);
  chords(s, station, 88, full, pad, k.pad, 57, "9...............", 28);
  bassLine(s, station, 88, full, kBass, k.bass, 38, "r.r...o.r.r...o.", 52);
  arpeggio(s, station, 88, full, kArp, k.pluck, 62, "0123", 24);
  echo(s, station, 88, kArp, kArpEcho, 3, 0.4);
  playPhrase(s, station, kLead, k.lead, melody(std::string(kTheme) +
      "D5 . . . . . F5 . . . Bb5 . A5 . F5 . "
      "G5 . . . . . . . "), 30);
  echo(s, station, 88, kLead, kLeadEcho, 3, 0.4);
  playPhrase(s, station, kBell, k.bell, melody(
      "- - - - - - - - A5 . . . . . . . - - - - - - - - F5 . . . . . . . "
      "- - - - - - - - C6 . . . . . . . - - - - - - - - G5 . . . . . . . "
      "- - - - - - - - D6 . . . . . . . "), 24);
  fill(s, k, station + 88);

  // Breath: the picture fades to black; only the chord and a rising cymbal remain.
  for (int ch : {kKick, kSnare, kHat, kOpenHat, kArp, kBell}) s.cut(breath, ch);
  chords(s, breath, 8, Progression("Bb", 8), pad, k.pad, 58, "9.......", 30);
  for (int ch : pad) fade(s, breath, 8, ch, 36, 16);
  s.play(breath, kBass, 46, k.sub, 36);
  fade(s, breath, 8, kLead, 20, 0);
  riseInto(s, k, title, rowSeconds(s.find("breath")));

  // Title: the theme once, broad and loud, resolving home.
  const Progression home("Dm Bb C Dm", 8);
  crash(s, k, title, 56);
  crash(s, k, title + 16, 44);
  steps(s, title, 32, kKick, k.kick, 60, "9.......", 58);
  steps(s, title, 32, kSnare, k.snare, 60, "....9...", 46);
  chords(s, title, 32, home, pad, k.pad, 57, "9.......", 40);
  chords(s, title, 32, home, {kBass}, k.sub, 38, "9.......", 48);
  arpeggio(s, title, 32, home, kArp, k.pluck, 62, "02130213", 26);
  playPhrase(s, title, kLead, k.lead, melody(
      "D5 . . . . . A4 . . . C5 . D5 . . . F5 . . . . . E5 . D5 . . . . . . ."), 44);
  echo(s, title, 32, kLead, kLeadEcho, 3, 0.45);
  for (int ch : pad) fade(s, title + 24, 8, ch, 40, 12);
  fade(s, title + 24, 8, kLead, 44, 10);
  fade(s, title + 24, 8, kBass, 48, 16);
  return s;
}
