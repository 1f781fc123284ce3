// A piece as one long run of rows over named sections, turned into S3M patterns at the end.
//
// Each section asks for a number of rows and the time (seconds from the start) at which it
// should end; its tempo is chosen so that it does, which lets the music land on the picture's
// moments. One whole tempo step is coarse (about 1% of the section), so the section's later
// rows may run one step quicker, which lands it within a millisecond or two. Sections start
// with their own speed and tempo commands, so a jump back to any of them plays the same.
// Sections shorter than a pattern end with a pattern break.
#pragma once

#include "s3m_writer.h"

#include <string>
#include <vector>

struct SectionPlan {
  std::string name;
  int firstRow = 0;
  int firstOrder = 0;
  int rows = 0;
  int tempo = 0;
  int quickerFrom = 0;  // rows from here on play at tempo + 1
  int loudness = 64;    // the global volume the section sets, 0..64
  double start = 0;  // seconds
  double end = 0;
  double rowSeconds() const { return (end - start) / rows; }
};

class Score {
 public:
  Score(std::string title, std::vector<uint8_t> channelPan, int speed);

  int addInstrument(s3m::Instrument instrument);  // returns the 1-based number
  // Appends a section at a global volume of `loudness` (0..64) and returns its first row.
  int section(const std::string& name, int rows, double targetEnd, int loudness = 64);
  void loopTo(const std::string& name);

  // pitch is a MIDI note number (60 = C-4, middle C); volume 0..64, lifted by a common gain
  // into the headroom and held at 64.
  void play(int row, int channel, int pitch, int instrument, int volume);
  void cut(int row, int channel);
  void volume(int row, int channel, int volume);
  void effect(int row, int channel, char letter, int info);
  // Copies notes and cuts of one channel onto another, `delay` rows later, volumes scaled; a
  // cut on the row after the range comes along, so the copy's last note ends too.
  void copyChannel(int first, int rows, int from, int to, int delay, double gain);

  int rows() const { return static_cast<int>(rows_.size()); }
  const std::vector<SectionPlan>& plan() const { return plan_; }
  const SectionPlan& find(const std::string& name) const;
  const std::string& loopTarget() const { return loopTarget_; }
  s3m::Module build() const;

 private:
  using Row = std::array<s3m::Event, s3m::kMaxChannels>;
  s3m::Event& at(int row, int channel);

  s3m::Module module_;
  int speed_;
  std::vector<Row> rows_;
  std::vector<SectionPlan> plan_;
  std::string loopTarget_;
};
