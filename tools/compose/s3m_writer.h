// Our own Scream Tracker 3 module writer.
//
// A Module is plain data: title, tempo, channel layout, order list, sampled instruments and
// 64-row patterns. writeS3M lays it out the way ST3 3.20 saves with a GUS: header, order list,
// parapointers and panning table, then instrument headers, packed patterns and sample data
// last, every block on a 16-byte boundary and every block below 1 MiB.
//
//   s3m::Module m;
//   m.channelPan = {3, 12};
//   m.instruments.push_back({.name = "sine", .pcm = wave});
//   m.patterns.emplace_back();
//   m.patterns[0].at(0, 0) = {.note = s3m::note(4, 0), .instrument = 1};
//   m.orders = {0};
//   std::vector<uint8_t> bytes = s3m::writeS3M(m);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace s3m {

constexpr int kRows = 64;
constexpr int kMaxChannels = 16;       // the demo's mixer budget; the format allows 32
constexpr uint8_t kNoNote = 255;
constexpr uint8_t kNoteCut = 254;
constexpr uint8_t kNoVolume = 255;
constexpr uint8_t kOrderSkip = 254;    // "+++" marker in the order list
constexpr uint8_t kOrderEnd = 255;

// Note byte: octave in the high nibble, semitone 0..11 in the low one. Octave 4, semitone 0
// plays a sample at its c2spd rate.
constexpr uint8_t note(int octave, int semitone) {
  return static_cast<uint8_t>(octave << 4 | semitone);
}

// Effect letter to command byte: 'A' (speed) = 1, 'T' (tempo) = 20.
constexpr uint8_t command(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

struct Event {
  uint8_t note = kNoNote;
  uint8_t instrument = 0;  // 1-based, 0 = none
  uint8_t volume = kNoVolume;  // 0..64 or kNoVolume
  uint8_t command = 0;     // 0 = none, else command('A'..'Z')
  uint8_t info = 0;

  bool empty() const {
    return note == kNoNote && instrument == 0 && volume == kNoVolume && command == 0;
  }
};

struct Pattern {
  std::array<std::array<Event, kMaxChannels>, kRows> rows{};

  Event& at(int row, int channel) { return rows.at(row).at(channel); }
  const Event& at(int row, int channel) const { return rows.at(row).at(channel); }
};

// One sampled instrument. The samples are signed here (what synthesis produces) and stored
// unsigned in the file, 0x80 being silence, as S3M keeps them.
struct Instrument {
  std::string name;       // at most 27 characters kept
  std::string fileName;   // DOS name, at most 12 characters kept
  std::vector<int8_t> pcm;
  bool loop = false;
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;   // one past the last looped sample
  uint8_t volume = 64;
  uint32_t c2spd = 8363;
};

struct Module {
  std::string title;              // at most 27 characters kept
  uint8_t initialSpeed = 6;       // ticks per row
  uint8_t initialTempo = 125;     // BPM
  uint8_t globalVolume = 64;
  uint8_t masterVolume = 48;      // 16..127, mixing pre-amplification
  std::vector<uint8_t> channelPan;  // one entry per used channel, 0 (left) .. 15 (right)
  std::vector<uint8_t> orders;    // pattern indices, kOrderSkip, kOrderEnd
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
};

// The file image. Throws std::invalid_argument for a module the format cannot hold (more than
// 16 channels, an order naming a missing pattern, loop bounds outside the sample, instrument
// numbers out of range, a file that would pass 1 MiB).
std::vector<uint8_t> writeS3M(const Module& module);

// Packs one pattern as stored: length word (counting itself), 64 rows each ended by 0.
std::vector<uint8_t> packPattern(const Pattern& pattern, int channels);

}  // namespace s3m
