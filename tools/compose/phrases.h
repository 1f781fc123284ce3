// The composer's vocabulary: chords by name, melodies and drum steps as short texts, and
// the writers that lay them into a Score (pads, bass lines, arpeggios, echoes, fades).
//
//   Progression p("Dm Bb F C", 16);            // one chord per bar of 16 rows
//   steps(score, row, 64, kKick, kick, 60, "9...5...9...5...");
//   playPhrase(score, row, kLead, lead, melody("A4 . . . D5 . C5 - ..."), 50);
#pragma once

#include "score.h"

#include <string>
#include <vector>

struct Chord {
  int root = 0;             // pitch class, C = 0
  std::vector<int> tones;   // pitch classes, root first
};

// "Dm", "Bb", "F#m7", "Csus2", "Gsus4", "Am7", "Fmaj7", "Cadd9"
Chord chord(const std::string& name);

// The pitch of a pitch class in [low, low + 12).
int place(int pitchClass, int low);

struct Progression {
  Progression(const std::string& names, int rowsPerChord);
  const Chord& at(int rowOffset) const;  // wraps around
  std::vector<Chord> chords;
  int rowsPerChord;
};

struct Phrase {
  struct Note { int row, pitch, length; };
  std::vector<Note> notes;
  int rows = 0;
};

// One token per row: a note name with octave ("A4", "C#5", "Bb3"), "." to hold, "-" to release.
Phrase melody(const std::string& text);

// Plays a phrase; releases become note cuts, and so does the end of a note that lasts to the
// phrase's end, unless the score ends there; transpose moves it in semitones.
void playPhrase(Score& score, int first, int channel, int instrument, const Phrase& phrase, int volume,
                int transpose = 0);

// Tracker expression. Vibrato (H, speed << 4 | depth) on every note of the phrase held longer
// than three rows, from its fourth row on.
void vibrato(Score& score, int first, int channel, const Phrase& phrase, int info);
// The note on `row` is reached by a tone portamento (G) from the one before.
void slideInto(Score& score, int row, int channel, int speed);
// Volume slide (D) on every row of the range, perTick steps per tick (up when positive).
void volumeSlide(Score& score, int first, int rows, int channel, int perTick);
// The progression's chords as tracker arpeggio (J): the root struck at each chord, flickering
// through the chord's other two tones every tick.
void chordArpeggio(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
                   int volume);

// Step pattern, one character per row, repeated over `rows`: '1'..'9' play at that strength
// (9 = full), '.' is silence, '-' cuts the note.
void steps(Score& score, int first, int rows, int channel, int instrument, int pitch,
           const std::string& pattern, int volume);

// A step pattern that strikes once and holds for `rows` rows.
std::string held(int rows);

// Chords of the progression on the given channels, voiced in [low, low + 12), struck by a step
// pattern as in steps(). "9" with rowsPerChord - 1 dots holds each chord as a pad.
void chords(Score& score, int first, int rows, const Progression& p, const std::vector<int>& channels,
            int instrument, int low, const std::string& pattern, int volume);

// Bass from a per-row pattern: 'r' root, 'o' root an octave up, 'f' fifth, '.' hold, '-' cut.
void bassLine(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
              const std::string& pattern, int volume);

// Arpeggio over the chord tones spread upward from low: digits index the tones, '.' rests.
void arpeggio(Score& score, int first, int rows, const Progression& p, int channel, int instrument, int low,
              const std::string& pattern, int volume);

// Copies the notes of one channel to another, later by `delay` rows and quieter, for echoes.
void echo(Score& score, int first, int rows, int from, int to, int delay, double gain);

// Sets the channel volume on every row of the range, moving linearly from one level to another.
void fade(Score& score, int first, int rows, int channel, int from, int to);
