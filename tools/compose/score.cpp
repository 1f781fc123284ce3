#include "score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The pieces write volumes on a scale of their own, well under the channels' range; this lifts
// them into the headroom (a GUS module's master volume does not). The loudest notes, drums and
// bass, hold at 64 while the parts under them come up: the mix grows denser, not peakier.
constexpr double kVolumeGain = 1.8;
int lifted(int volume) { return std::clamp(static_cast<int>(std::lround(volume * kVolumeGain)), 0, 64); }

// Seconds per row: ST3 runs tempo T at T * 2 / 5 ticks per second, and the player makes each
// tick a whole number of samples at the demo's mixing rate.
constexpr int kMixRate = 44100;
double rowSeconds(int speed, int tempo) { return speed * std::floor(kMixRate * 2.5 / tempo) / kMixRate; }

// Control commands go into the highest channel whose effect column is free on that row.
void control(std::array<s3m::Event, s3m::kMaxChannels>& row, int channels, char letter, int info) {
  for (int ch = channels - 1; ch >= 0; --ch) {
    if (row[ch].command == 0) {
      row[ch].command = s3m::command(letter);
      row[ch].info = static_cast<uint8_t>(info);
      return;
    }
  }
  throw std::logic_error("no free effect column for a control command");
}

}  // namespace

Score::Score(std::string title, std::vector<uint8_t> channelPan, int speed) : speed_(speed) {
  module_.title = std::move(title);
  module_.channelPan = std::move(channelPan);
  module_.initialSpeed = static_cast<uint8_t>(speed);
}

int Score::addInstrument(s3m::Instrument instrument) {
  module_.instruments.push_back(std::move(instrument));
  return static_cast<int>(module_.instruments.size());
}

int Score::section(const std::string& name, int rows, double targetEnd, int loudness) {
  const double start = plan_.empty() ? 0.0 : plan_.back().end;
  const double wanted = targetEnd - start;
  // The tempo whose rows are just long enough; the quicker one's are too short.
  int tempo = std::clamp(static_cast<int>(rows * speed_ * 2.5 / wanted), 40, 254);
  while (tempo > 40 && rows * rowSeconds(speed_, tempo) < wanted) --tempo;
  while (tempo < 254 && rows * rowSeconds(speed_, tempo + 1) > wanted) ++tempo;
  // k rows at tempo + 1 shorten the section by k times the difference of one row.
  const double slow = rowSeconds(speed_, tempo), quick = rowSeconds(speed_, tempo + 1);
  const int quickRows = std::clamp(static_cast<int>(std::lround((rows * slow - wanted) / (slow - quick))), 0, rows - 1);
  const int first = this->rows();
  const int order = plan_.empty() ? 0 : plan_.back().firstOrder + (plan_.back().rows + s3m::kRows - 1) / s3m::kRows;
  const double end = start + (rows - quickRows) * slow + quickRows * quick;
  plan_.push_back({name, first, order, rows, tempo, rows - quickRows, std::clamp(loudness, 0, 64), start, end});
  rows_.resize(rows_.size() + static_cast<size_t>(rows));
  return first;
}

void Score::loopTo(const std::string& name) { loopTarget_ = find(name).name; }

const SectionPlan& Score::find(const std::string& name) const {
  for (const SectionPlan& s : plan_)
    if (s.name == name) return s;
  throw std::logic_error("no section " + name);
}

s3m::Event& Score::at(int row, int channel) {
  if (row < 0 || row >= rows() || channel < 0 || channel >= static_cast<int>(module_.channelPan.size()))
    throw std::out_of_range("score position outside the piece");
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(channel)];
}

void Score::play(int row, int channel, int pitch, int instrument, int volume) {
  if (pitch < 12 || pitch >= 108) throw std::out_of_range("pitch outside the S3M octaves");
  s3m::Event& e = at(row, channel);
  e.note = s3m::note(pitch / 12 - 1, pitch % 12);
  e.instrument = static_cast<uint8_t>(instrument);
  e.volume = static_cast<uint8_t>(lifted(volume));
}

void Score::cut(int row, int channel) {
  s3m::Event& e = at(row, channel);
  if (e.note == s3m::kNoNote) e.note = s3m::kNoteCut;
}

void Score::volume(int row, int channel, int volume) {
  at(row, channel).volume = static_cast<uint8_t>(lifted(volume));
}

void Score::effect(int row, int channel, char letter, int info) {
  s3m::Event& e = at(row, channel);
  e.command = s3m::command(letter);
  e.info = static_cast<uint8_t>(info);
}

void Score::copyChannel(int first, int rows, int from, int to, int delay, double gain) {
  // The source's last note in the range ends where it is released or the next note strikes,
  // which may be the row after the range: the copy is released there too.
  const int after = first + rows;
  if (after < this->rows() && after + delay < this->rows() && at(after, from).note != s3m::kNoNote)
    cut(after + delay, to);
  for (int r = first; r < after && r + delay < this->rows(); ++r) {
    const s3m::Event src = at(r, from);
    if (src.note == s3m::kNoNote) continue;
    s3m::Event& dst = at(r + delay, to);
    dst.note = src.note;
    dst.instrument = src.instrument;
    if (src.volume != s3m::kNoVolume) dst.volume = static_cast<uint8_t>(std::lround(src.volume * gain));
  }
}

s3m::Module Score::build() const {
  s3m::Module m = module_;
  m.initialTempo = static_cast<uint8_t>(plan_.at(0).tempo);
  const int channels = static_cast<int>(m.channelPan.size());
  int loopOrder = 0;
  for (const SectionPlan& s : plan_) {
    if (s.name == loopTarget_) loopOrder = static_cast<int>(m.orders.size());
    for (int first = 0; first < s.rows; first += s3m::kRows) {
      const int length = std::min(s3m::kRows, s.rows - first);
      s3m::Pattern p;
      for (int r = 0; r < length; ++r)
        std::copy_n(rows_[static_cast<size_t>(s.firstRow + first + r)].begin(), s3m::kMaxChannels, p.rows[r].begin());
      if (first == 0) {
        control(p.rows[0], channels, 'A', speed_);
        control(p.rows[0], channels, 'T', s.tempo);
        control(p.rows[0], channels, 'V', s.loudness);
      }
      if (s.quickerFrom >= first && s.quickerFrom < first + length)
        control(p.rows[s.quickerFrom - first], channels, 'T', s.tempo + 1);
      const bool last = &s == &plan_.back() && first + length == s.rows;
      if (last) control(p.rows[length - 1], channels, 'B', loopOrder);
      else if (length < s3m::kRows) control(p.rows[length - 1], channels, 'C', 0);
      m.orders.push_back(static_cast<uint8_t>(m.patterns.size()));
      m.patterns.push_back(p);
    }
  }
  return m;
}
