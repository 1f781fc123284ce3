/*
 * Builds small Scream Tracker 3 modules in memory, turns them into bytes with s3m::writeS3M and
 * checks the result from two sides: at fixed offsets in the file, and through libopenmpt as an
 * independent reader. The twoPatternModule fixture feeds the header, read-back and duration tests,
 * so changing its orders, events, speed or tempo shifts the numbers they expect. The refusal test
 * spoils a fresh copy of it for each case. Sample playback uses a module of its own, and
 * s3m::packPattern is tested directly.
 */
#include "s3m_writer.h"

#include "openmpt_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using s3m::command;
using s3m::note;

// Climbs in steps of 7 from -100 and wraps before 100, so each value fits int8_t: index 28 gives
// 96, index 29 gives 203 % 200 - 100 = -97.
std::vector<int8_t> ramp(size_t length) {
  std::vector<int8_t> pcm(length);
  for (size_t i = 0; i < length; ++i) pcm[i] = static_cast<int8_t>(static_cast<int>(i * 7 % 200) - 100);
  return pcm;
}

s3m::Module twoPatternModule() {
  s3m::Module m;
  m.title = "round trip";
  m.initialSpeed = 6;
  m.initialTempo = 125;
  m.channelPan = {3, 12, 7};
  m.instruments.push_back({.name = "ramp", .fileName = "ramp.smp", .pcm = ramp(600)});
  // loopEnd is exclusive and equals the sample's length here, so the refusal test can overrun it
  // with 257. Events name this sample as instrument 2, counting from 1.
  m.instruments.push_back({.name = "loop", .fileName = "", .pcm = ramp(256), .loop = true, .loopStart = 32, .loopEnd = 256,
                           .volume = 40, .c2spd = 16000});
  m.patterns.resize(2);
  m.patterns[0].at(0, 0) = {.note = note(4, 0), .instrument = 1, .volume = 50, .command = command('A'), .info = 3};
  m.patterns[0].at(5, 2) = {.note = note(5, 7), .instrument = 2};
  m.patterns[0].at(9, 1) = {.volume = 12};
  m.patterns[0].at(10, 1) = {.note = s3m::kNoteCut};
  m.patterns[1].at(63, 1) = {.command = command('T'), .info = 150};
  m.orders = {0, 1, s3m::kOrderSkip, 0};
  return m;
}

TEST(S3mWriter, HeaderFieldsAreThoseOfAnSt3File) {
  const std::vector<uint8_t> f = s3m::writeS3M(twoPatternModule());
  EXPECT_EQ(std::string(f.begin() + 0x2C, f.begin() + 0x30), "SCRM");
  EXPECT_EQ(f[0x1C], 0x1A);
  EXPECT_EQ(f[0x1D], 16);
  EXPECT_EQ(f[0x2A] | f[0x2B] << 8, 2);  // unsigned samples
  EXPECT_EQ(f.size() % 16, 0u);
  // The first sample's first value 0 (-100 signed) is stored unsigned as 28.
  const size_t instrument = (f[0x60 + 4] | f[0x60 + 5] << 8) * 16;
  // The instrument pointer was read at 0x60 + 4, just past the header and one byte per order, so
  // this holds only while the fixture has four orders.
  EXPECT_EQ(std::string(f.begin() + static_cast<long>(instrument) + 0x4C, f.begin() + static_cast<long>(instrument) + 0x50),
            "SCRS");
  // The data pointer is split: its top byte comes first, at 0x0D, then the low word in
  // little-endian order. Like the instrument pointer it counts 16-byte units.
  const size_t data = ((f[instrument + 0x0D] << 16) | f[instrument + 0x0E] | f[instrument + 0x0F] << 8) * 16;
  EXPECT_EQ(f.at(data), 28);
}

TEST(S3mWriter, LibopenmptReadsBackLayoutAndEvents) {
  OpenmptProbe probe(s3m::writeS3M(twoPatternModule()));
  openmpt::module& mod = *probe.module;
  EXPECT_EQ(probe.log.str(), "");
  EXPECT_EQ(mod.get_metadata("type"), "s3m");
  EXPECT_EQ(mod.get_metadata("tracker"), "Scream Tracker 3.20 (GUS)");
  EXPECT_EQ(mod.get_metadata("title"), "round trip");
  EXPECT_EQ(mod.get_num_channels(), 3);
  EXPECT_EQ(mod.get_num_patterns(), 2);
  EXPECT_EQ(mod.get_num_samples(), 2);
  EXPECT_EQ(mod.get_sample_names().at(1), "loop");
  ASSERT_EQ(mod.get_num_orders(), 4);
  EXPECT_EQ(mod.get_order_pattern(0), 0);
  EXPECT_EQ(mod.get_order_pattern(1), 1);
  EXPECT_EQ(mod.get_order_pattern(3), 0);

  // A volume of -1 stands for no volume in the cell, and an effectLetter of 0 for no effect.
  struct Expected { int pattern, row, channel; int note, instrument, volume, effectLetter, param; };
  // libopenmpt numbers notes from C-0 = 1, one octave above ST3's count.
  const Expected table[] = {
      {0, 0, 0, 12 * 5 + 1, 1, 50, 'A', 3},
      {0, 5, 2, 12 * 6 + 7 + 1, 2, -1, 0, 0},
      {0, 9, 1, 0, 0, 12, 0, 0},
      {0, 10, 1, 254, 0, -1, 0, 0},
      {1, 63, 1, 0, 0, -1, 'T', 150},
      {1, 0, 0, 0, 0, -1, 0, 0},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(testing::Message() << "pattern " << e.pattern << " row " << e.row << " channel " << e.channel);
    auto get = [&](int what) { return mod.get_pattern_row_channel_command(e.pattern, e.row, e.channel, what); };
    EXPECT_EQ(get(openmpt::module::command_note), e.note);
    EXPECT_EQ(get(openmpt::module::command_instrument), e.instrument);
    // Volume 0 is a valid setting, so an absent volume is recognised by its missing volume effect
    // instead.
    if (e.volume >= 0) EXPECT_EQ(get(openmpt::module::command_volume), e.volume);
    else EXPECT_EQ(get(openmpt::module::command_volumeffect), 0);
    EXPECT_EQ(get(openmpt::module::command_parameter), e.param);
    const std::string formatted = mod.format_pattern_row_channel(e.pattern, e.row, e.channel);
    // The formatted cell ends in the effect letter and two parameter digits, which puts the letter
    // third from the end.
    EXPECT_EQ(formatted.at(formatted.size() - 3), e.effectLetter ? e.effectLetter : '.') << formatted;
  }
}

TEST(S3mWriter, DurationFollowsSpeedAndTempo) {
  // Speed 3 from the first row, tempo 150 on the last row of pattern 1; the skip marker is passed
  // over, so three patterns play: 64 + 63 rows at 3 ticks of 2.5/125 s, then 1 + 64 rows at 2.5/150 s.
  OpenmptProbe probe(s3m::writeS3M(twoPatternModule()));
  // Comes to 7.62 s + 3.25 s = 10.87 s. The tempo change already counts for its own row and still
  // holds when pattern 0 plays again.
  const double expected = 127 * 3 * 2.5 / 125 + 65 * 3 * 2.5 / 150;
  EXPECT_NEAR(probe.module->get_duration_seconds(), expected, 1e-6);
}

TEST(S3mWriter, SampleDataPlaysBackAsWritten) {
  // One note at the sample's own rate, rendered without interpolation or ramping: the output is
  // the sample scaled by one gain, then only the mixer's declicking tail. ST3's period arithmetic puts the rate a little
  // off 44100 Hz, so the sample is short enough not to slip a step.
  s3m::Module m;
  m.channelPan = {7};
  std::vector<int8_t> pcm(480);
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int8_t>(std::lround(100 * std::sin(i * 0.05) + 20 * std::sin(i * 0.9)));
  m.instruments.push_back({.name = "probe", .fileName = "", .pcm = pcm, .c2spd = 44100});
  m.patterns.resize(1);
  m.patterns[0].at(0, 0) = {.note = note(4, 0), .instrument = 1};
  m.orders = {0};
  OpenmptProbe probe(s3m::writeS3M(m));
  openmpt::module& mod = *probe.module;
  mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
  mod.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
  // The 100 extra frames show what follows the end of the sample.
  std::vector<float> out(pcm.size() + 100);
  ASSERT_EQ(mod.read(44100, out.size(), out.data()), out.size());
  // Index 20 holds 69, far enough from zero to divide by; pcm[0] is 0 and would give no gain.
  const double gain = out[20] / pcm[20];
  ASSERT_GT(gain, 0.0);
  for (size_t i = 0; i < out.size(); ++i)
    if (i < pcm.size()) ASSERT_NEAR(out[i], gain * pcm[i], 1e-4) << "sample " << i;
    else ASSERT_LE(std::fabs(out[i]), std::fabs(out[i - 1])) << "sample " << i;  // declick tail only
}

TEST(S3mWriter, RefusesModulesTheFormatCannotHold) {
  struct Case { const char* what; void (*spoil)(s3m::Module&); };
  const Case cases[] = {
      {"17 channels", [](s3m::Module& m) { m.channelPan.assign(17, 7); }},
      {"no channels", [](s3m::Module& m) { m.channelPan.clear(); }},
      {"missing pattern", [](s3m::Module& m) { m.orders.push_back(7); }},
      {"missing instrument", [](s3m::Module& m) { m.patterns[0].at(1, 0).instrument = 3; }},
      {"event beyond the channels", [](s3m::Module& m) { m.patterns[0].at(1, 5).volume = 3; }},
      {"semitone 12", [](s3m::Module& m) { m.patterns[0].at(1, 0).note = 0x4C; }},
      {"volume 65", [](s3m::Module& m) { m.patterns[0].at(1, 0).volume = 65; }},
      {"loop past the end", [](s3m::Module& m) { m.instruments[1].loopEnd = 257; }},
      {"empty loop", [](s3m::Module& m) { m.instruments[1].loopStart = 256; }},
      {"over 1 MiB", [](s3m::Module& m) { m.instruments[0].pcm.resize(1 << 20); }},
  };
  // Every case starts from a new valid module, so one spoiled field cannot hide behind another.
  // The spoiling runs outside EXPECT_THROW: only writeS3M may throw.
  for (const Case& c : cases) {
    s3m::Module m = twoPatternModule();
    c.spoil(m);
    EXPECT_THROW(s3m::writeS3M(m), std::invalid_argument) << c.what;
  }
}

TEST(S3mWriter, PackedPatternLengthCountsItsOwnWord) {
  s3m::Pattern p;
  // An empty pattern still takes 2 length bytes and one end byte for each of 64 rows, 66 in all.
  EXPECT_EQ(s3m::packPattern(p, 4), std::vector<uint8_t>(66, 0) = [] {
    std::vector<uint8_t> v(66, 0);
    v[0] = 66;
    return v;
  }());
  p.at(2, 3) = {.volume = 9};
  const std::vector<uint8_t> packed = s3m::packPattern(p, 4);
  // The event adds a channel byte and a volume byte to the 66. It starts at index 4, after the
  // length word and the end bytes of rows 0 and 1.
  ASSERT_EQ(packed.size(), 68u);
  EXPECT_EQ(packed[0], 68);
  EXPECT_EQ(packed[4], 0x43);  // channel 3 with a volume
  EXPECT_EQ(packed[5], 9);
}

}  // namespace
