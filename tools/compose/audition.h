// Listening aids for the composer: renders a module through libopenmpt as the demo hears it
// (mono) and measures levels, so the build and the tests can check what was written.
#pragma once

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

// 16-bit mono WAV; returns false when the file cannot be written.
bool writeWav(const std::string& path, const Rendering& r);
