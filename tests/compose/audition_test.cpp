// The listening aids' measures on signals whose answers are known.
#include "audition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kRate = 44100;

Rendering signal(double seconds, double (*at)(size_t)) {
  Rendering r;
  r.rate = kRate;
  r.mono.resize(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < r.mono.size(); ++i) r.mono[i] = static_cast<float>(at(i));
  return r;
}

double sine1k(size_t i) { return 0.5 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / kRate); }

double noise(size_t i) {
  // A well-mixed hash of the index: white to well within the tolerances below.
  uint32_t x = static_cast<uint32_t>(i) + 1;
  x ^= x >> 16, x *= 0x7feb352du, x ^= x >> 15, x *= 0x846ca68bu, x ^= x >> 16;
  return static_cast<double>(x) / 4294967296.0 - 0.5;
}

double square(size_t i) { return i / 50 % 2 ? 1.0 : -1.0; }

TEST(Balance, SineSitsInItsOctaveWithTheCrestOfASine) {
  const Balance b = balance(signal(2, sine1k), 0, 2);
  EXPECT_EQ(b.octaveDb[5], 0.0);  // the 1 kHz octave
  for (size_t o : {0u, 1u, 2u, 3u, 7u, 8u, 9u}) EXPECT_LT(b.octaveDb[o], -40) << Balance::kOctaves[o];
  EXPECT_NEAR(b.centroidHz, 1000, 30);
  EXPECT_LT(b.lowMidShare, 0.001);
  EXPECT_LT(b.highShare, 0.001);
  EXPECT_NEAR(b.crestDb, 3.01, 0.05);
  EXPECT_NEAR(b.dc, 0, 1e-4);
  EXPECT_EQ(b.clipped, 0u);
}

TEST(Balance, WhiteNoiseSpreadsOverTheWholeBand) {
  const Balance b = balance(signal(2, noise), 0, 2);
  EXPECT_NEAR(b.highShare, (kRate / 2.0 - 4000) / (kRate / 2.0), 0.03);
  EXPECT_NEAR(b.lowMidShare, 300 / (kRate / 2.0), 0.005);
  EXPECT_NEAR(b.centroidHz, kRate / 4.0, 300);
  // Equal energy per hertz: each octave 3 dB over the one below it.
  EXPECT_NEAR(b.octaveDb[8] - b.octaveDb[7], 3.0, 0.5);
}

TEST(Balance, CountsFullScaleSamplesAndOnlyWithinTheStretch) {
  const Rendering r = signal(1, square);
  EXPECT_EQ(balance(r, 0.5, 1).clipped, static_cast<size_t>(kRate / 2));
  EXPECT_NEAR(balance(r, 0, 1).crestDb, 0, 1e-9);
  EXPECT_EQ(balance(r, 2, 3).clipped, 0u);
}

double sine700(size_t i) { return 0.5 * std::sin(2 * M_PI * 700 * static_cast<double>(i) / kRate); }
double sine100(size_t i) { return 0.5 * std::sin(2 * M_PI * 100 * static_cast<double>(i) / kRate); }
double bassAndMiddle(size_t i) { return sine100(i) + sine700(i); }
double bassUnderQuietMiddle(size_t i) { return sine100(i) + 0.5 * sine700(i); }

TEST(Balance, BandLevelsAddUpToTheSignalsMeanSquare) {
  constexpr double kLow = 500 / M_SQRT2, kHigh = 1000 * M_SQRT2;
  EXPECT_NEAR(bandLevelDb(signal(2, sine700), kLow, kHigh, 0, 2), -9.03, 0.05) << "a half-scale sine inside";
  EXPECT_LT(bandLevelDb(signal(2, sine100), kLow, kHigh, 0, 2), -60) << "a sine outside";
  EXPECT_NEAR(bandLevelDb(signal(2, bassAndMiddle), kLow, kHigh, 0, 2), -9.03, 0.05) << "the bass left out";
  // White noise of 1/12 mean square (a uniform spread over one unit), in proportion to the band.
  EXPECT_NEAR(bandLevelDb(signal(2, noise), kLow, kHigh, 0, 2), 10 * std::log10((kHigh - kLow) / (kRate / 2.0) / 12), 0.3);
  EXPECT_LT(bandLevelDb(signal(2, sine700), kLow, kHigh, 3, 4), -100) << "nothing outside the rendering";
}

TEST(Balance, WeighsTheMiddleAgainstTheBass) {
  struct Case { const char* name; double (*at)(size_t); double midOverLow; };
  const Case cases[] = {
      {"equal sines at 100 and 700 Hz", bassAndMiddle, 0},
      {"the middle one at half the level", bassUnderQuietMiddle, -6.02},
      {"the bass alone", sine100, -100},
      {"the middle alone", sine700, 100},
  };
  for (const Case& c : cases) {
    const double got = balance(signal(2, c.at), 0, 2).midOverLowDb;
    if (std::fabs(c.midOverLow) >= 100) EXPECT_GT(got * c.midOverLow, 100 * 60) << c.name;
    else EXPECT_NEAR(got, c.midOverLow, 0.1) << c.name;
  }
}

double fullSine1k(size_t i) { return std::sin(2 * M_PI * 1000 * static_cast<double>(i) / kRate); }
double sineThenSilence(size_t i) { return i < kRate ? fullSine1k(i) : 0.0; }
double sineThenWhisper(size_t i) { return i < kRate ? fullSine1k(i) : 0.01 * fullSine1k(i); }
double silence(size_t) { return 0.0; }
// A quarter of the rate, struck between its peaks: every sample at 0.707, the wave at 1.
double sineBetweenSamples(size_t i) { return std::sin(M_PI / 2 * static_cast<double>(i) + M_PI / 4); }

TEST(Loudness, ReadsAsAnR128Meter) {
  struct Case { const char* name; double (*at)(size_t); double lufs; double tolerance; };
  const Case cases[] = {
      {"full-scale 1 kHz sine", fullSine1k, -3.01, 0.05},
      {"half-scale 1 kHz sine", sine1k, -9.03, 0.05},
      // Ten blocks touch the sine: seven whole, three a quarter, half and three quarters of it
      // (10 log10 0.85 = -0.71); those wholly after it fall under the gates.
      {"silence after it falls under the absolute gate", sineThenSilence, -3.72, 0.05},
      {"a whisper 40 dB down falls under the relative gate", sineThenWhisper, -3.72, 0.05},
      {"silence alone", silence, -200, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(loudnessLufs(signal(2, c.at), 0, 2), c.lufs, c.tolerance) << c.name;
}

TEST(TruePeak, FindsThePeakBetweenSamples) {
  const Rendering between = signal(1, sineBetweenSamples);
  EXPECT_NEAR(measure(between, 0, 1).peakDb, -3.01, 0.01);
  EXPECT_NEAR(truePeakDb(between, 0, 1), 0, 0.1);
  EXPECT_NEAR(truePeakDb(signal(1, sine1k), 0, 1), -6.02, 0.05);
}

// Two channels, the global volume halved and the tempo set from the second one's effect column.
s3m::Module twoVoices() {
  s3m::Module m;
  m.channelPan = {3, 12};
  std::vector<int8_t> wave(2000);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<int8_t>(std::lround(100 * std::sin(i * 0.07)));
  m.instruments.push_back({.name = "tone", .fileName = "", .pcm = wave, .loop = true, .loopStart = 0, .loopEnd = 2000});
  m.patterns.resize(1);
  m.patterns[0].at(0, 0) = {.note = s3m::note(4, 0), .instrument = 1, .volume = 40};
  m.patterns[0].at(0, 1) = {.note = s3m::note(4, 7), .instrument = 1, .volume = 30, .command = s3m::command('V'), .info = 32};
  m.patterns[0].at(8, 1) = {.command = s3m::command('T'), .info = 180};
  m.patterns[0].at(16, 1) = {.note = s3m::kNoteCut, .command = s3m::command('C')};
  m.orders = {0};
  return m;
}

TEST(SoloChannel, SolosAddUpToTheMix) {
  const s3m::Module m = twoVoices();
  const Rendering mix = renderModule(s3m::writeS3M(m), kRate);
  const Rendering first = renderModule(s3m::writeS3M(soloChannel(m, 0)), kRate);
  const Rendering second = renderModule(s3m::writeS3M(soloChannel(m, 1)), kRate);
  // The second channel's tempo and break commands stay, so every solo lasts as long as the mix.
  ASSERT_EQ(first.mono.size(), mix.mono.size());
  ASSERT_EQ(second.mono.size(), mix.mono.size());
  double worst = 0;
  for (size_t i = 0; i < mix.mono.size(); ++i)
    worst = std::max(worst, static_cast<double>(std::fabs(mix.mono[i] - first.mono[i] - second.mono[i])));
  EXPECT_LT(worst, 1e-4);
  EXPECT_GT(measure(first, 0, 0.5).rmsDb, -40);
  EXPECT_EQ(soloChannel(m, 0).patterns[0].at(0, 1).note, s3m::kNoNote);
  EXPECT_EQ(soloChannel(m, 0).patterns[0].at(0, 1).command, s3m::command('V'));
}

double low(size_t i) { return 0.5 * std::sin(2 * M_PI * 110 * static_cast<double>(i) / kRate); }
// The sine stops dead in the middle of a cycle half a second in.
double lowCutDead(size_t i) { return i < kRate / 2 + 37 ? low(i) : 0.0; }
// The same stop over 20 ms, as a release would.
double lowFaded(size_t i) {
  const double t = (static_cast<double>(i) - kRate / 2) / (0.02 * kRate);
  return low(i) * std::clamp(1 - t, 0.0, 1.0);
}
// A jump in level mid-cycle, as an unramped volume change would give.
double lowStepsUp(size_t i) { return i < kRate / 2 + 37 ? low(i) : 1.6 * low(i); }

TEST(Clicks, FindsStepsInASmoothVoiceAndNothingElse) {
  struct Case { const char* name; double (*at)(size_t); size_t found; };
  const Case cases[] = {
      {"a steady sine", low, 0},
      {"a sine released over 20 ms", lowFaded, 0},
      {"a sine cut dead", lowCutDead, 1},
      {"a sine stepping up in level", lowStepsUp, 1},
  };
  for (const Case& c : cases) {
    const std::vector<Click> found = clicks(signal(1, c.at), 0, 1);
    ASSERT_EQ(found.size(), c.found) << c.name;
    for (const Click& k : found) EXPECT_NEAR(k.seconds, 0.5, 0.002) << c.name;
  }
}

// Four bars of one channel, each bar's first row striking the given note (0 for none).
s3m::Module fourBars(const std::array<uint8_t, 4>& notes) {
  s3m::Module m;
  m.channelPan = {7, 8};
  m.instruments.push_back({.name = "tone", .fileName = "", .pcm = std::vector<int8_t>(64, 10)});
  m.patterns.resize(1);
  for (int bar = 0; bar < 4; ++bar)
    if (notes[static_cast<size_t>(bar)]) m.patterns[0].at(bar * 16, 0) = {.note = notes[static_cast<size_t>(bar)], .instrument = 1};
  m.orders = {0};
  return m;
}

TEST(RepeatedBars, CountsBarsThatBringNothingNew) {
  const uint8_t c = s3m::note(4, 0), g = s3m::note(4, 7);
  struct Case { const char* name; std::array<uint8_t, 4> notes; int repeated; };
  const Case cases[] = {
      {"one bar four times", {c, c, c, c}, 3},
      {"two bars twice", {c, g, c, g}, 2},
      {"a new bar last", {c, c, c, g}, 2},
      {"every bar new", {c, g, 0, s3m::note(5, 0)}, 0},
      {"silence", {0, 0, 0, 0}, 0},
      {"a note held through rests", {c, 0, 0, 0}, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(repeatedBars(fourBars(k.notes), 0, 64, {0, 1}), k.repeated) << k.name;
  // A channel left out of the comparison does not count.
  s3m::Module m = fourBars({c, c, c, c});
  m.patterns[0].at(32, 1) = {.note = g, .instrument = 1};
  EXPECT_EQ(repeatedBars(m, 0, 64, {0, 1}), 1);
  EXPECT_EQ(repeatedBars(m, 0, 64, {0}), 3);
}

// One held tone, panned.
s3m::Module panned(uint8_t pan) {
  s3m::Module m = twoVoices();
  m.channelPan = {pan, pan};
  return m;
}

TEST(StereoWidth, ReadsTheSideAgainstTheMid) {
  // All in one speaker: side and mid carry the same energy.
  EXPECT_NEAR(sideOverMidDb(s3m::writeS3M(panned(0)), kRate, 0, 0.5), 0, 0.1);
  // Next to the middle: hardly any side.
  EXPECT_LT(sideOverMidDb(s3m::writeS3M(panned(8)), kRate, 0, 0.5), -20);
  // Two voices from either side: between the two.
  const double spread = sideOverMidDb(s3m::writeS3M(twoVoices()), kRate, 0, 0.5);
  EXPECT_GT(spread, -20);
  EXPECT_LT(spread, -1);
}

}  // namespace
