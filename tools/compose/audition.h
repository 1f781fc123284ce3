// Listening aids for the composer: renders a module through libopenmpt as the demo hears it
// (mono) and measures levels, so the build and the tests can check what was written.
#pragma once

#include "s3m_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rendering {
  std::vector<float> mono;
  int rate = 0;
  double duration = 0;  // libopenmpt's own estimate, seconds
  std::string log;      // what libopenmpt said while loading
  std::string type;
  std::string tracker;
  std::vector<size_t> orderStarts;  // the sample at which each order began, to a 64-sample block
  static constexpr size_t kNotPlayed = SIZE_MAX;
};

// Plays the module once to its end (where it would loop), noting where each order starts.
Rendering renderModule(const std::vector<uint8_t>& bytes, int rate);

struct Level {
  double peakDb = -200;
  double rmsDb = -200;
  double longestQuiet = 0;  // seconds of the longest run of 50 ms windows below -50 dBFS
};

// Levels of the rendering between two times in seconds.
Level measure(const Rendering& r, double from, double to);

// The share of the rendering's energy between two times that lies above `hz` (a fourth-order
// high-pass, so a little of what lies just below counts too).
double shareAbove(const Rendering& r, double hz, double from, double to);

// EBU R128 integrated loudness of a stretch, in LUFS: K-weighted, in 400 ms blocks three
// quarters overlapping, gated at -70 LUFS and then 10 LU under the mean (a full-scale 1 kHz
// sine reads -3.01). -200 when nothing passes the gates.
double loudnessLufs(const Rendering& r, double from, double to);

// The stretch's peak between samples too, from a 4x oversampled copy (BS.1770's true peak), dBFS.
double truePeakDb(const Rendering& r, double from, double to);

// The spectral and dynamic balance of a stretch, set against what mastered electronic music
// shows: octave levels falling gently from the bass, little piled up around 200-500 Hz, a real
// share above 4 kHz, and a crest factor that says how much punch rides over the body.
struct Balance {
  static constexpr std::array<double, 10> kOctaves = {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  std::array<double, 10> octaveDb{};  // energy per octave around each centre, dB under the loudest
  double centroidHz = 0;
  double lowMidShare = 0;  // of the energy, 200-500 Hz
  double highShare = 0;    // of the energy, above 4 kHz
  double presenceShare = 0;  // of the energy, 2-6 kHz, where a mix turns harsh
  // The 500 Hz and 1 kHz octaves over the three below (62.5-250 Hz), dB: mastered music's
  // octaves fall about 3 dB each from the bass up, which puts this near -9; a mix whose
  // chords and melodies crowd the middle over a small bass reads near 0 and sounds boxy.
  double midOverLowDb = 0;
  double crestDb = 0;      // peak over RMS
  double dc = 0;           // mean sample value
  size_t clipped = 0;      // samples at full scale
};
Balance balance(const Rendering& r, double from, double to);

// The mean square of a stretch between two frequencies, dB against a full-scale square wave's
// (a full-scale sine inside the band reads -3.01).
double bandLevelDb(const Rendering& r, double loHz, double hiHz, double from, double to);

// A click: an isolated burst above 3 kHz, one millisecond whose energy there stands well over
// both the ten milliseconds before it and those after it. Smooth voices (bass, pads, leads)
// have none unless something steps: a note cut without a ramp, a loop seam, a volume jump.
struct Click {
  double seconds = 0;
  double overDb = 0;   // over the louder of its two sides
  double levelDb = 0;  // the burst's level above 3 kHz, dBFS
};
std::vector<Click> clicks(const Rendering& r, double from, double to);

// The longest run of bars in a stretch of the module where the listed channels bring nothing
// new: each such bar strikes a note and repeats, on every one of them, the bar 1, 2, 4 or 8
// bars before it. Rows count from the start of the order `firstOrder`.
int repeatedBars(const s3m::Module& module, int firstOrder, int rows, const std::vector<int>& channels);

// Width for a stereo player of the file (the demo itself mixes mono): the side's energy over
// the mid's, dB, of libopenmpt's stereo rendering between two times. Panning by amplitude never
// cancels in mono, so this is all the stereo picture there is to measure.
double sideOverMidDb(const std::vector<uint8_t>& bytes, int rate, double from, double to);

// The module with only one channel's notes left, and every channel's speed, tempo, global
// volume and jump commands, so that it plays that channel alone in the module's own time.
s3m::Module soloChannel(const s3m::Module& module, int channel);

// 16-bit mono WAV; returns false when the file cannot be written.
bool writeWav(const std::string& path, const Rendering& r);
