#include "demo_timeline.h"
#include "kit.h"
#include "phrases.h"
#include "pieces.h"

namespace {

// The closing theme, eight bars: F Am Bb C, then Dm Bb F C.
const std::string kThemeA =
    "A4 . . . C5 . . . F5 . . . E5 . C5 . "
    "E5 . . . . . . . D5 . C5 . A4 . . . "
    "D5 . . . . . F5 . . . D5 . C5 . Bb4 . "
    "C5 . . . . . . . G4 . . . . . . . ";
const std::string kThemeB =
    "A4 . D5 . . . C5 . A4 . . . F4 . G4 . "
    "Bb4 . . . A4 . G4 . F4 . . . D4 . . . "
    "F4 . A4 . C5 . F5 . E5 . . . C5 . . . "
    "G4 . . . A4 . Bb4 . C5 . . . . . . . ";

void beat(Score& s, const Kit& k, int first, int rows, int strength) {
  steps(s, first, rows, kKick, k.softKick, 60, "9.......7.5.....", 40 + strength);
  steps(s, first, rows, kSnare, k.snare, 60, "....9.......9...", 40 + strength);
  steps(s, first, rows, kHat, k.hat, 60, "4.3.5.3.4.3.5.35", 58 + strength / 2);
  steps(s, first, rows, kOpenHat, k.openHat, 60, "......4.......5.", 40 + strength);
  vary(s, k, first, rows, k.softKick, 40 + strength);
}

// The flute's expression: a slow, wide vibrato on held notes.
void sing(Score& s, int first, int instrument, const std::string& text, int volume) {
  const Phrase phrase = melody(text);
  playPhrase(s, first, kLead, instrument, phrase, volume);
  vibrato(s, first, kLead, phrase, 0x24);
}

}  // namespace

Score composeClosing() {
  Score s("Vantorine: homeward", channelPans(), 6);
  const Kit k = addKit(s, Voice::closing);
  const std::vector<int> pad = {kPadA, kPadB, kPadC};
  const Progression verse("F Am Bb C", 16);
  const Progression bridge("Dm Bb F C", 16);
  const Progression turn("Bb C", 16);

  using namespace timeline::closing;
  // Warm and full in the hall, then quieter and quieter through the credits.
  const int intro = s.section("hall", 32, 5.0, 64);
  const int greetings = s.section("greetings", 128, 25.0, 64);
  const int greetings2 = s.section("greetings 2", 128, kPicture, 64);
  const int picture = s.section("closing picture", 16, kPicture + 2.6, 64);
  const int picture2 = s.section("closing picture 2", 16, kCredits, 60);
  const int credits = s.section("credits", 128, kCredits + 24, 36);
  const int credits2 = s.section("credits 2", 128, kCredits + 48, 40);
  const int coda = s.section("coda", 48, kEnd + kOverrun, 36);
  s.loopTo("credits");

  // Hall: the room fades in on soft chords and keys.
  chords(s, intro, 32, turn, pad, k.pad, 45, "9...............", 26);
  for (int ch : pad) fade(s, intro, 16, ch, 6, 26);
  chords(s, intro, 32, turn, {kBass}, k.sub, 34, "9...............", 21);
  arpeggio(s, intro, 32, turn, kArp, k.keys, 60, "0.1.2.1.3.1.2.1.", 28);
  echo(s, intro, 32, kArp, kArpEcho, 3, 0.35);
  steps(s, intro + 28, 4, kSnare, k.snare, 60, "3456", 30);
  riseInto(s, k, greetings, s.find("hall").rowSeconds(), 26);

  // Greetings: the theme over a warm mid-tempo beat, then its second half with bells.
  for (int first : {greetings, greetings2}) {
    const bool second = first == greetings2;
    crash(s, k, first, 38);
    crash(s, k, first + 64, 30);
    beat(s, k, first, 128, second ? 8 : 0);
    const Progression& p = second ? bridge : verse;
    chords(s, first, 128, p, pad, k.pad, 45, "9...............", 24);
    bassLine(s, first, 128, p, kBass, k.bass, 34, "r.....r...o.r.f.", 37);
    arpeggio(s, first, 128, p, kArp, k.keys, 60, "0.1.2.1.3.1.2.1.", 24);
    echo(s, first, 128, kArp, kArpEcho, 3, 0.35);
  }
  sing(s, greetings, k.flute, kThemeA + kThemeA, 38);
  sing(s, greetings2, k.flute, kThemeB + kThemeB, 38);
  echo(s, greetings, 256, kLead, kLeadEcho, 4, 0.35);
  // The theme's second time round, bells answer each of its phrases from above.
  playPhrase(s, greetings + 64, kBell, k.bell, melody(
      "- - - - - - - - C6 . . . . . . . - - - - - - - - E6 . . . . . . . "
      "- - - - - - - - D6 . . . F6 . . . E6 . . . . . . . . . . . G5 . . . "), 22);
  echo(s, greetings + 64, 64, kBell, kCounter, 6, 0.5);
  playPhrase(s, greetings2 + 64, kBell, k.bell, melody(
      "F5 . . . . . . . . . . . . . . . D5 . . . . . . . . . . . . . . . "
      "A5 . . . . . . . . . . . . . . . G5 . . . . . . . . . . . . . . . "), 24);
  echo(s, greetings2 + 64, 64, kBell, kCounter, 6, 0.5);

  // Closing picture: the theme slows; the beat drops away under a held turn.
  for (int first : {picture, picture2}) {
    const Progression c(first == picture ? "Bb" : "C", 16);
    chords(s, first, 16, c, pad, k.pad, 45, "9...............", 30);
    chords(s, first, 16, c, {kBass}, k.sub, 34, "9...............", 21);
    arpeggio(s, first, 16, c, kArp, k.keys, 60, "0...1...2...3...", 26);
  }
  for (int ch : {kKick, kSnare, kHat, kBell}) s.cut(picture, ch);
  crash(s, k, picture, 18);
  sing(s, picture, k.flute, "D5 . . . . . . . C5 . . . Bb4 . . . C5 . . . . . . . . . . . . . . -", 34);
  volumeSlide(s, picture2, 15, kLead, -1);
  riseInto(s, k, picture2 + 15, s.find("closing picture 2").rowSeconds(), 16);
  crash(s, k, picture2 + 15, 20);

  // Credits: reflective, slower; keys and bells carry the theme, the beat comes back gently
  // the second time round. The piece loops here for as long as the credits need.
  const Progression whole("F Am Bb C Dm Bb F C", 16);
  for (int first : {credits, credits2}) {
    const bool second = first == credits2;
    chords(s, first, 128, whole, pad, k.pad, 45, "9...............", second ? 26 : 22);
    chords(s, first, 128, whole, {kBass}, k.sub, 34, "9.......9.......", 21);
    arpeggio(s, first, 128, whole, kArp, k.keys, 60, second ? "0.1.2.1.3.1.2.1." : "0...1...2...1...", 24);
    echo(s, first, 128, kArp, kArpEcho, 4, 0.35);
    if (second) {
      crash(s, k, first, 30);
      steps(s, first, 128, kKick, k.softKick, 60, "9.......5.......", 34);
      steps(s, first, 128, kHat, k.hat, 60, "..3...3...3...34", 54);
      vary(s, k, first, 128, k.softKick, 30);
    }
  }
  // Without a beat the first round has no air on top: soft cymbal swells breathe into every
  // other bar of the theme.
  for (int r = 32; r <= 128; r += 32) riseInto(s, k, credits + r, s.find("credits").rowSeconds(), 24);
  playPhrase(s, credits, kBell, k.bell, melody(kThemeA + kThemeB), 28);
  echo(s, credits, 128, kBell, kCounter, 6, 0.45);
  sing(s, credits2, k.flute, kThemeA + kThemeB, 32);
  echo(s, credits2, 128, kLead, kLeadEcho, 4, 0.35);

  // Coda: the turn once more, home to F, a little slower still, and the chord dies away
  // before the loop.
  const Progression home("Bb C F", 16);
  chords(s, coda, 48, home, pad, k.pad, 45, "9...............", 28);
  chords(s, coda, 48, home, {kBass}, k.sub, 34, "9...............", 21);
  arpeggio(s, coda, 40, home, kArp, k.keys, 60, "0...1...2...3...", 24);
  sing(s, coda, k.flute,
       "D5 . . . . . . . C5 . . . Bb4 . . . C5 . . . . . . . G4 . . . . . . . "
       "A4 . . . . . . . . . . . -", 30);
  playPhrase(s, coda + 32, kBell, k.bell, melody("F5 . . . . . . . C6 . . . . . . ."), 22);
  for (int r : {16, 32}) riseInto(s, k, coda + r, s.find("coda").rowSeconds(), 20);
  // The last chord dies away and everything is silent for the demo's last second.
  for (int ch : {kPadA, kPadB, kPadC, kBass, kLead, kLeadEcho, kArp, kArpEcho})
    fade(s, coda + 28, 14, ch, 30, 0);
  for (int ch = 0; ch < kChannels; ++ch) s.cut(coda + 42, ch);
  return s;
}
