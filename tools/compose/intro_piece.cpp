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
  steps(s, first, rows, kHat, k.hat, 60, full ? "7.4.8.4.7.4.8.45" : "6.3.6.3.6.3.6.3.", 56);
  if (full) steps(s, first, rows, kOpenHat, k.openHat, 60, "......5.......6.", 44);
  vary(s, k, first, rows, k.kick, 48);
}

// The lead's expression: vibrato on its held notes.
void sing(Score& s, int first, int channel, int instrument, const std::string& text, int volume) {
  const Phrase phrase = melody(text);
  playPhrase(s, first, channel, instrument, phrase, volume);
  vibrato(s, first, channel, phrase, 0x32);
}

}  // namespace

Score composeIntro() {
  Score s("Vantorine: arrival", channelPans(), 6);
  const Kit k = addKit(s, Voice::intro);
  const std::vector<int> pad = {kPadA, kPadB, kPadC};
  const Progression verse("Dm Bb F C", 16);

  using namespace timeline::intro;
  const double* captions = timeline::kCaptions;
  // Quiet dawn, a growing journey, and the title the loudest of all.
  const int dawn = s.section("dawn", 64, kFlood, 45);
  const int swell = s.section("swell", 32, timeline::kLogo - 1, 62);
  s.section("logo fade", 4, kStars, 58);  // the logo fades to black
  const int stars = s.section("stars", 20, kShuttle, 54);
  const int flight = s.section("flight", 11, kShuttle + captions[0], 64);
  const int presents = s.section("presents", 64, kShuttle + captions[1], 64);
  const int aDemo = s.section("a demo", 64, kShuttle + captions[2], 64);
  const int dunmoral = s.section("at dunmoral", 44, kStation, 64);
  const int station = s.section("station", 88, kTitle - 2, 61);  // the fade to black
  const int breath = s.section("breath", 8, kTitle, 56);
  const int title = s.section("title", 32, kEnd + kOverrun, 58);
  s.loopTo("dawn");

  // Dawn: pads rise out of silence over a slow heartbeat; a few bells fall like light.
  chords(s, dawn, 64, verse, pad, k.pad, 45, "9...............", 30);
  for (int ch : pad) fade(s, dawn, 56, ch, 2, 28);
  chords(s, dawn, 64, verse, {kBass}, k.sub, 33, "9...............", 21);
  fade(s, dawn, 48, kBass, 0, 21);
  steps(s, dawn, 64, kKick, k.softKick, 60, "9.......5.......", 26);
  playPhrase(s, dawn, kBell, k.bell, melody(
      "- - - - D6 . . . . . . . . . . . - - - - A5 . . . . . . . . . . . "
      "- - - - F5 . . . . . . . C6 . . . - - - - E5 . . . . . . . . . . ."), 26);
  echo(s, dawn, 64, kBell, kCounter, 6, 0.5);
  // Faint cymbal swells into the second half of the dawn and into the flood: air over the pads.
  for (int r : {32, 64}) riseInto(s, k, dawn + r, s.find("dawn").rowSeconds(), 22);

  // Swell: the glow floods the logo; everything climbs into the fade.
  const Progression lift("Bb C", 16);
  chords(s, swell, 32, lift, pad, k.pad, 46, "9...............", 30);
  for (int ch : pad) fade(s, swell, 32, ch, 30, 48);
  chords(s, swell, 32, lift, {kBass}, k.sub, 34, "9...............", 31);
  steps(s, swell, 24, kKick, k.softKick, 60, "9...5...", 30);
  arpeggio(s, swell, 32, lift, kArp, k.pluck, 62, "0123456701234567", 30);
  fade(s, swell, 32, kArp, 6, 34);
  echo(s, swell, 32, kArp, kArpEcho, 3, 0.45);
  s.play(swell, kNoise, 48, k.noise, 4);
  for (int r = 0; r < 32; ++r) s.effect(swell + r, kNoise, 'F', 6);
  fade(s, swell, 32, kNoise, 4, 26);
  riseInto(s, k, swell + 16, s.find("swell").rowSeconds(), 26);
  riseInto(s, k, stars, s.find("swell").rowSeconds(), 40);

  // Stars: black, then the star field; a held chord and twinkling bells, no pulse.
  const Progression dark("Dm", 20);
  s.cut(stars, kNoise);
  s.cut(stars, kArp);
  chords(s, stars, 20, dark, pad, k.pad, 45, "9...................", 26);
  for (int ch : pad) fade(s, stars, 20, ch, 34, 20);
  chords(s, stars, 20, dark, {kBass}, k.sub, 33, "9...................", 25);
  playPhrase(s, stars, kBell, k.bell, melody("A6 . . D6 . . F6 . . C6 . . . G5 . . A5 . . ."), 22);
  echo(s, stars, 20, kBell, kCounter, 2, 0.5);

  // Flight: the beat enters with the shuttle, a snare roll pulling it into the first caption.
  const int rows = s.find("flight").rows;
  chords(s, flight, rows, Progression("C", rows), pad, k.pad, 43, held(rows), 30);
  for (int ch : pad) fade(s, flight, rows, ch, 24, 28);
  s.play(flight, kBass, 36, k.sub, 28);
  steps(s, flight, rows, kKick, k.kick, 60, "9...7...7..", 48);
  steps(s, flight, rows, kSnare, k.snare, 60, "..2.3.34689", 50);
  steps(s, flight, rows, kHat, k.hat, 60, "5.3.5.3.5.3", 44);
  s.play(flight, kNoise, 60, k.noise, 6);
  for (int r = 0; r < rows; ++r) s.effect(flight + r, kNoise, 'F', 10);
  fade(s, flight, rows, kNoise, 6, 24);

  // The shuttle flight: three phrases, one per caption, each opened by a crash.
  s.cut(presents, kNoise);
  for (int first : {presents, aDemo}) {
    crash(s, k, first, 44);
    beat(s, k, first, 64, first == aDemo);
    // Under the flute's theme the chords step back.
    chords(s, first, 64, verse, pad, k.pad, 45, "9...............", first == aDemo ? 21 : 24);
    bassLine(s, first, 64, verse, kBass, k.bass, 33, "r.....r...o.r...", 40);
    arpeggio(s, first, 64, verse, kArp, k.pluck, 62, "0.1.2.3.2.1.3.2.", first == aDemo ? 27 : 24);
    echo(s, first, 64, kArp, kArpEcho, 3, 0.45);
    fill(s, k, first + 64, first == aDemo ? 1 : 0);
  }
  sing(s, aDemo, kLead, k.flute, kTheme, 30);
  echo(s, aDemo, 64, kLead, kLeadEcho, 3, 0.4);

  const Progression close("Dm Bb C", 16);
  crash(s, k, dunmoral, 44);
  beat(s, k, dunmoral, 44, true);
  chords(s, dunmoral, 44, close, pad, k.pad, 45, "9...............", 26);
  bassLine(s, dunmoral, 44, close, kBass, k.bass, 33, "r.....r...o.r...", 40);
  arpeggio(s, dunmoral, 44, close, kArp, k.pluck, 62, "0.1.2.3.2.1.3.2.", 30);
  echo(s, dunmoral, 44, kArp, kArpEcho, 3, 0.45);
  sing(s, dunmoral, kLead, k.flute,
       "A5 . . . . . F5 . . . D5 . E5 . F5 . "
       "F5 . . . . . D5 . . . Bb4 . C5 . D5 . "
       "E5 . . . . . . . - - - -", 29);
  slideInto(s, dunmoral + 16, kLead, 0x20);
  echo(s, dunmoral, 44, kLead, kLeadEcho, 3, 0.4);
  fill(s, k, dunmoral + 44, 2);

  // Station: the full arrangement, theme on the lead, bells answering; then it opens out.
  const Progression full("Dm Bb F C Bb C", 16);
  crash(s, k, station, 50);
  crash(s, k, station + 64, 40);
  beat(s, k, station, 88, true);
  chords(s, station, 88, full, pad, k.pad, 45, "9...............", 28);
  bassLine(s, station, 88, full, kBass, k.bass, 33, "r.r...o.r.r...o.", 42);
  arpeggio(s, station, 88, full, kArp, k.pluck, 62, "0123", 24);
  echo(s, station, 88, kArp, kArpEcho, 3, 0.4);
  sing(s, station, kLead, k.lead, std::string(kTheme) +
       "D5 . . . . . F5 . . . Bb5 . A5 . F5 . "
       "G5 . . . . . . . ", 30);
  slideInto(s, station + 74, kLead, 0x40);
  echo(s, station, 88, kLead, kLeadEcho, 3, 0.4);
  playPhrase(s, station, kBell, k.bell, melody(
      "- - - - - - - - A5 . . . . . . . - - - - - - - - F5 . . . . . . . "
      "- - - - - - - - C6 . . . . . . . - - - - - - - - G5 . . . . . . . "
      "- - - - - - - - D6 . . . . . . . "), 24);
  fill(s, k, station + 64, 3);
  fill(s, k, station + 88, 4);

  // Breath: the picture fades to black; only the chord and a rising cymbal remain.
  for (int ch : {kKick, kSnare, kHat, kOpenHat, kArp, kBell}) s.cut(breath, ch);
  chords(s, breath, 8, Progression("Bb", 8), pad, k.pad, 46, "9.......", 30);
  for (int ch : pad) fade(s, breath, 8, ch, 36, 16);
  s.play(breath, kBass, 34, k.sub, 25);
  volumeSlide(s, breath, 8, kLead, -1);
  riseInto(s, k, title, s.find("breath").rowSeconds(), 44);

  // Title: the theme once, broad and loud, resolving home.
  const Progression home("Dm Bb C Dm", 8);
  crash(s, k, title, 56);
  crash(s, k, title + 16, 44);
  steps(s, title, 32, kKick, k.kick, 60, "9.......", 58);
  steps(s, title, 32, kSnare, k.snare, 60, "....9...", 46);
  chords(s, title, 32, home, pad, k.pad, 45, "9.......", 48);
  chords(s, title, 32, home, {kBass}, k.sub, 38, "9.......", 34);
  steps(s, title, 28, kHat, k.hat, 60, "..5...6.", 44);
  steps(s, title, 28, kOpenHat, k.openHat, 60, "......5.", 36);
  arpeggio(s, title, 28, home, kArp, k.pluck, 62, "02130213", 26);
  const char* const statement = "D5 . . . . . A4 . . . C5 . D5 . . . F5 . . . . . E5 . D5 . . . . .";
  sing(s, title, kLead, k.lead, statement, 56);
  // The flute doubles it an octave up: the theme's one big moment.
  playPhrase(s, title, kBell, k.flute, melody(statement), 32, 12);
  echo(s, title, 30, kLead, kLeadEcho, 3, 0.45);
  // It dies away with the picture's fade, and is silent before the next module.
  for (int ch : {kPadA, kPadB, kPadC, kBass, kLead, kLeadEcho, kArp, kBell}) volumeSlide(s, title + 23, 6, ch, -2);
  for (int ch = 0; ch < kChannels; ++ch) s.cut(title + 29, ch);
  return s;
}
