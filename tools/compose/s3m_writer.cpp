#include "s3m_writer.h"

#include <algorithm>
#include <stdexcept>

namespace s3m {
namespace {

constexpr size_t kHeaderSize = 0x60;
constexpr size_t kInstrumentSize = 0x50;
constexpr size_t kMaxOffset = size_t{1} << 20;  // parapointers are 16-bit paragraph numbers
constexpr uint16_t kTrackerST320 = 0x1320;
constexpr uint16_t kUnsignedSamples = 2;
constexpr uint8_t kUltraClickGus = 16;        // what ST3 stores when it saves with a GUS
constexpr uint8_t kUsePanTable = 252;
constexpr uint8_t kChannelUnused = 0xFF;

void put8(std::vector<uint8_t>& out, size_t at, uint32_t v) { out.at(at) = static_cast<uint8_t>(v); }
void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  put8(out, at, v);
  put8(out, at + 1, v >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  put16(out, at, v);
  put16(out, at + 2, v >> 16);
}
void putText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t field) {
  // The last byte of every text field stays 0 so readers find a terminator.
  std::copy_n(text.begin(), std::min(text.size(), field - 1), out.begin() + static_cast<long>(at));
}

// Pads to the next paragraph and returns the paragraph number of the new end.
size_t alignParagraph(std::vector<uint8_t>& out) {
  out.resize((out.size() + 15) & ~size_t{15}, 0);
  if (out.size() >= kMaxOffset) throw std::invalid_argument("S3M module larger than 1 MiB");
  return out.size() >> 4;
}

void checkEvent(const Event& e, size_t instruments) {
  if (e.note != kNoNote && e.note != kNoteCut && ((e.note & 15) > 11 || (e.note >> 4) > 7))
    throw std::invalid_argument("S3M note out of range");
  if (e.instrument > instruments) throw std::invalid_argument("S3M event names a missing instrument");
  if (e.volume != kNoVolume && e.volume > 64) throw std::invalid_argument("S3M volume above 64");
  if (e.command > 26) throw std::invalid_argument("S3M command beyond Z");
}

void writeInstrument(std::vector<uint8_t>& out, size_t at, const Instrument& in, size_t dataParagraph,
                     uint32_t gusAddress) {
  if (in.loop && (in.loopStart >= in.loopEnd || in.loopEnd > in.pcm.size()))
    throw std::invalid_argument("S3M sample loop outside its sample");
  put8(out, at + 0x00, 1);  // sampled instrument
  putText(out, at + 0x01, in.fileName, 13);
  put8(out, at + 0x0D, dataParagraph >> 16);
  put16(out, at + 0x0E, dataParagraph & 0xFFFF);
  put32(out, at + 0x10, static_cast<uint32_t>(in.pcm.size()));
  put32(out, at + 0x14, in.loop ? in.loopStart : 0);
  put32(out, at + 0x18, in.loop ? in.loopEnd : 0);
  put8(out, at + 0x1C, std::min<uint8_t>(in.volume, 64));
  put8(out, at + 0x1F, in.loop ? 1 : 0);
  put32(out, at + 0x20, in.c2spd);
  put16(out, at + 0x28, gusAddress);
  putText(out, at + 0x30, in.name, 28);
  std::copy_n("SCRS", 4, out.begin() + static_cast<long>(at + 0x4C));
}

}  // namespace

std::vector<uint8_t> packPattern(const Pattern& pattern, int channels) {
  std::vector<uint8_t> out{0, 0};
  for (const auto& row : pattern.rows) {
    for (int ch = 0; ch < channels; ++ch) {
      const Event& e = row.at(ch);
      if (e.empty()) continue;
      const bool hasNote = e.note != kNoNote || e.instrument != 0;
      const bool hasVolume = e.volume != kNoVolume;
      const bool hasCommand = e.command != 0;
      out.push_back(static_cast<uint8_t>(ch | (hasNote ? 0x20 : 0) | (hasVolume ? 0x40 : 0) |
                                         (hasCommand ? 0x80 : 0)));
      if (hasNote) {
        out.push_back(e.note);
        out.push_back(e.instrument);
      }
      if (hasVolume) out.push_back(e.volume);
      if (hasCommand) {
        out.push_back(e.command);
        out.push_back(e.info);
      }
    }
    out.push_back(0);
  }
  put16(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}

std::vector<uint8_t> writeS3M(const Module& m) {
  const size_t channels = m.channelPan.size();
  if (channels == 0 || channels > kMaxChannels) throw std::invalid_argument("S3M needs 1 to 16 channels");
  if (m.instruments.size() > 99 || m.patterns.size() > 100)
    throw std::invalid_argument("S3M holds at most 99 instruments and 100 patterns");
  for (uint8_t order : m.orders)
    if (order < kOrderSkip && order >= m.patterns.size())
      throw std::invalid_argument("S3M order names a missing pattern");
  for (const Pattern& p : m.patterns)
    for (const auto& row : p.rows)
      for (size_t ch = 0; ch < kMaxChannels; ++ch) {
        if (ch >= channels && !row.at(ch).empty())
          throw std::invalid_argument("S3M event on a channel beyond the layout");
        checkEvent(row.at(ch), m.instruments.size());
      }

  // ST3 keeps an even number of orders, padding with end markers.
  std::vector<uint8_t> orders = m.orders;
  if (orders.empty() || orders.size() % 2 != 0) orders.push_back(kOrderEnd);

  const size_t ordersAt = kHeaderSize;
  const size_t instrumentPointersAt = ordersAt + orders.size();
  const size_t patternPointersAt = instrumentPointersAt + 2 * m.instruments.size();
  const size_t panAt = patternPointersAt + 2 * m.patterns.size();
  std::vector<uint8_t> out(panAt + 32, 0);

  putText(out, 0, m.title, 28);
  put8(out, 0x1C, 0x1A);
  put8(out, 0x1D, 16);  // module type: ST3
  put16(out, 0x20, static_cast<uint32_t>(orders.size()));
  put16(out, 0x22, static_cast<uint32_t>(m.instruments.size()));
  put16(out, 0x24, static_cast<uint32_t>(m.patterns.size()));
  put16(out, 0x28, kTrackerST320);
  put16(out, 0x2A, kUnsignedSamples);
  std::copy_n("SCRM", 4, out.begin() + 0x2C);
  put8(out, 0x30, std::min<uint8_t>(m.globalVolume, 64));
  put8(out, 0x31, m.initialSpeed);
  put8(out, 0x32, m.initialTempo);
  // Bit 7 asks for stereo; the demo mixes to mono itself, and without the bit players centre
  // every channel and scale the mix down.
  put8(out, 0x33, 0x80 | std::clamp<uint8_t>(m.masterVolume, 16, 127));
  put8(out, 0x34, kUltraClickGus);
  put8(out, 0x35, kUsePanTable);
  // Channel settings name a mixer voice: L1..L8 are 0..7, R1..R8 are 8..15, each used once.
  // The side follows the pan when a voice is left on that side; the pan table sets the position.
  uint8_t nextLeft = 0, nextRight = 8;
  for (size_t ch = 0; ch < 32; ++ch) {
    uint8_t setting = kChannelUnused;
    if (ch < channels) {
      const bool left = (m.channelPan[ch] < 8 && nextLeft < 8) || nextRight == 16;
      setting = left ? nextLeft++ : nextRight++;
    }
    put8(out, 0x40 + ch, setting);
    put8(out, panAt + ch, ch < channels ? 0x20 | (m.channelPan[ch] & 15) : 0);
  }
  std::copy(orders.begin(), orders.end(), out.begin() + static_cast<long>(ordersAt));

  // Instrument headers; their data pointers are filled in once the samples are placed.
  std::vector<size_t> instrumentAt;
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    put16(out, instrumentPointersAt + 2 * i, static_cast<uint32_t>(alignParagraph(out)));
    instrumentAt.push_back(out.size());
    out.resize(out.size() + kInstrumentSize, 0);
  }
  for (size_t p = 0; p < m.patterns.size(); ++p) {
    put16(out, patternPointersAt + 2 * p, static_cast<uint32_t>(alignParagraph(out)));
    const std::vector<uint8_t> packed = packPattern(m.patterns[p], static_cast<int>(channels));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // A nonzero GUS address on every sample, with ultra-click 16 above, marks the file as saved by
  // ST3 3.20 on a GUS, so players apply that tracker's rules rather than guessing another's.
  uint32_t gusAddress = 1;
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const Instrument& in = m.instruments[i];
    const size_t paragraph = alignParagraph(out);
    writeInstrument(out, instrumentAt[i], in, paragraph, gusAddress);
    gusAddress += static_cast<uint32_t>(in.pcm.size() + 31) / 32;
    for (int8_t s : in.pcm) out.push_back(static_cast<uint8_t>(s) ^ 0x80);
  }
  alignParagraph(out);
  return out;
}

}  // namespace s3m
