/*
 * Parses chord names, melodies and step patterns and writes them into a Score as notes, cuts,
 * effects and volumes. chord and melody turn text into Chord and Phrase values, and
 * Progression::at picks the chord for a row offset. The writers count from first, so patterns and
 * progressions start afresh with each call, and a pattern shorter than its range repeats. No state
 * is kept here between calls; the results live in the Score.
 */
#include "phrases.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

int pitchClass(char letter) {
  static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note letter");
  return classes[letter - 'A'];
}

// Note name to pitch class and the length of the name part ("C#" -> 1, 2).
std::pair<int, size_t> parseName(const std::string& s) {
  // at() throws on an empty name, where s[0] would not.
  int pc = pitchClass(s.at(0));
  size_t used = 1;
  // A flat adds 11 instead of subtracting 1, so the sum stays non-negative for the % 12 below.
  if (s.size() > 1 && s[1] == '#') pc += 1, used = 2;
  else if (s.size() > 1 && s[1] == 'b') pc += 11, used = 2;
  return {pc % 12, used};
}

// Strength is in ninths of volume, rounded: '5' at volume 60 gives 33.
int level(char c, int volume) { return static_cast<int>(std::lround(volume * (c - '0') / 9.0)); }

}  // namespace

// Tones keep the order of the interval list, which chords and chordArpeggio index by position:
// "Dm7" gives 2, 5, 9, 0. An unknown suffix throws.
Chord chord(const std::string& name) {
  const auto [root, used] = parseName(name);
  const std::string kind = name.substr(used);
  std::vector<int> intervals;
  if (kind.empty()) intervals = {0, 4, 7};
  else if (kind == "m") intervals = {0, 3, 7};
  else if (kind == "m7") intervals = {0, 3, 7, 10};
  else if (kind == "7") intervals = {0, 4, 7, 10};
  else if (kind == "maj7") intervals = {0, 4, 7, 11};
  else if (kind == "sus2") intervals = {0, 2, 7};
  else if (kind == "sus4") intervals = {0, 5, 7};
  else if (kind == "add9") intervals = {0, 4, 7, 2};
  else if (kind == "madd9") intervals = {0, 3, 7, 2};
  else throw std::invalid_argument("unknown chord " + name);
  Chord c{root, {}};
  for (int i : intervals) c.tones.push_back((root + i) % 12);
  return c;
}

// C++ remainders can be negative, hence the added 12 and second % 12. For pc 0 and low 45, -45 %
// 12 is -9, which becomes 3, so the result is 48.
int place(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

Progression::Progression(const std::string& names, int rows) : rowsPerChord(rows) {
  std::istringstream in(names);
  for (std::string name; in >> name;) chords.push_back(chord(name));
}

// With "Am F Am G" at 32 rows each, offset 70 gives index 2 and offset 130 wraps to 0. Needs a
// non-negative offset, a positive rowsPerChord and at least one chord.
const Chord& Progression::at(int rowOffset) const {
  return chords[static_cast<size_t>(rowOffset / rowsPerChord) % chords.size()];
}

Phrase melody(const std::string& text) {
  Phrase p;
  std::istringstream in(text);
  for (std::string token; in >> token; ++p.rows) {
    if (token == ".") {
      // Lengthens the last note only while it still reaches this row, so dots after a release stay
      // silent: "A4 . - ." is one note of length 2 in a phrase of 4 rows.
      if (!p.notes.empty() && p.notes.back().row + p.notes.back().length == p.rows) ++p.notes.back().length;
      continue;
    }
    if (token == "-") continue;
    const auto [pc, used] = parseName(token);
    const int octave = std::stoi(token.substr(used));
    // Octaves follow MIDI numbering with C4 at 60, so A4 is 5 * 12 + 9 = 69.
    p.notes.push_back({p.rows, (octave + 1) * 12 + pc, 1});
  }
  return p;
}

void playPhrase(Score& score, int first, int channel, int instrument, const Phrase& phrase, int volume,
                int transpose) {
  for (size_t i = 0; i < phrase.notes.size(); ++i) {
    const Phrase::Note& n = phrase.notes[i];
    score.play(first + n.row, channel, n.pitch + transpose, instrument, volume);
    const int end = n.row + n.length;
    // A note starting right at the end needs no cut, and one there would fall on its row. The cut
    // after the last note may land one row past the phrase, so lay adjoining phrases down in
    // order.
    const bool followed = i + 1 < phrase.notes.size() && phrase.notes[i + 1].row == end;
    // A note that runs to the phrase's end is released there too, unless something follows.
    if (!followed && first + end < score.rows()) score.cut(first + end, channel);
  }
}

// Writes effects only, so it needs the same first, channel and phrase as the playPhrase call it
// decorates.
void vibrato(Score& score, int first, int channel, const Phrase& phrase, int info) {
  for (const Phrase::Note& n : phrase.notes)
    for (int r = 3; r < n.length; ++r) score.effect(first + n.row + r, channel, 'H', info);
}

void slideInto(Score& score, int row, int channel, int speed) { score.effect(row, channel, 'G', speed); }

void volumeSlide(Score& score, int first, int rows, int channel, int perTick) {
  // The high nibble slides up and the low one down, each capped at 15 to stay in its nibble: 2
  // becomes 0x20, -1 becomes 0x01.
  const int info = perTick >= 0 ? std::min(perTick, 15) << 4 : std::min(-perTick, 15);
  for (int r = 0; r < rows; ++r) score.effect(first + r, channel, 'D', info);
}

// Relies on every chord having at least three tones; a fourth is ignored.
void chordArpeggio(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
                   int volume) {
  for (int r = 0; r < rows; ++r) {
    const Chord& c = p.at(r);
    const int root = place(c.root, low);
    if (r % p.rowsPerChord == 0) score.play(first + r, channel, root, instrument, volume);
    // The second and third chord tones above the root, each within an octave.
    const int second = (c.tones[1] - c.root + 12) % 12, third = (c.tones[2] - c.root + 12) % 12;
    // Both intervals are below 12 and fit a nibble each: G major gives 4 and 7, so 0x47. The
    // effect is repeated on each row because it acts only where it stands.
    score.effect(first + r, channel, 'J', second << 4 | third);
  }
}

void steps(Score& score, int first, int rows, int channel, int instrument, int pitch,
           const std::string& pattern, int volume) {
  for (int r = 0; r < rows; ++r) {
    // The pattern must not be empty, since its size is the divisor.
    const char c = pattern[static_cast<size_t>(r) % pattern.size()];
    if (c >= '1' && c <= '9') score.play(first + r, channel, pitch, instrument, level(c, volume));
    else if (c == '-') score.cut(first + r, channel);
  }
}

// max keeps a zero or negative count from turning into a huge size_t; the result is then just "9".
std::string held(int rows) { return "9" + std::string(static_cast<size_t>(std::max(0, rows - 1)), '.'); }

// Channel v takes tone v, wrapping round, so a single channel gets the root alone. A new chord is
// heard only at the next digit; until then the old notes ring on.
void chords(Score& score, int first, int rows, const Progression& p, const std::vector<int>& channels,
            int instrument, int low, const std::string& pattern, int volume) {
  for (int r = 0; r < rows; ++r) {
    const char c = pattern[static_cast<size_t>(r) % pattern.size()];
    const Chord& ch = p.at(r);
    for (size_t v = 0; v < channels.size(); ++v) {
      if (c >= '1' && c <= '9')
        score.play(first + r, channels[v], place(ch.tones[v % ch.tones.size()], low), instrument, level(c, volume));
      else if (c == '-') score.cut(first + r, channels[v]);
    }
  }
}

// The fifth is a fixed 7 semitones whatever the chord kind. For Am with low 33, 'r', 'o' and 'f'
// give 33, 45 and 40.
void bassLine(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
              const std::string& pattern, int volume) {
  for (int r = 0; r < rows; ++r) {
    const char c = pattern[static_cast<size_t>(r) % pattern.size()];
    const int root = place(p.at(r).root, low);
    if (c == 'r') score.play(first + r, channel, root, instrument, volume);
    else if (c == 'o') score.play(first + r, channel, root + 12, instrument, volume);
    else if (c == 'f') score.play(first + r, channel, root + 7, instrument, volume);
    else if (c == '-') score.cut(first + r, channel);
  }
}

void arpeggio(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
              const std::string& pattern, int volume) {
  for (int r = 0; r < rows; ++r) {
    const char c = pattern[static_cast<size_t>(r) % pattern.size()];
    if (c < '0' || c > '9') continue;
    const Chord& ch = p.at(r);
    // Tones ascend from low: tone k is the k-th chord tone above low, wrapping up by octaves.
    std::vector<int> ladder;
    for (int pc : ch.tones) ladder.push_back(place(pc, low));
    // Sorting makes digit 0 the lowest tone, not the root. F from low 57 yields 65, 57, 60, sorted
    // to 57, 60, 65; digit 4 is then index 1 an octave up, 72.
    std::sort(ladder.begin(), ladder.end());
    const size_t k = static_cast<size_t>(c - '0');
    score.play(first + r, channel, ladder[k % ladder.size()] + 12 * static_cast<int>(k / ladder.size()), instrument,
               volume);
  }
}

void echo(Score& score, int first, int rows, int from, int to, int delay, double gain) {
  score.copyChannel(first, rows, from, to, delay, gain);
}

// Dividing by rows - 1 makes the last row land exactly on to; values between truncate. From 2 to
// 28 over 128 rows, row 64 gets 2 + 1664 / 127 = 15. A single row gets from.
void fade(Score& score, int first, int rows, int channel, int from, int to) {
  for (int r = 0; r < rows; ++r)
    score.volume(first + r, channel, from + (to - from) * r / std::max(1, rows - 1));
}
