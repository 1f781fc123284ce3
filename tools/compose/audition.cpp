/*
 * Renders a tracker module to mono samples and measures stretches of the result: level, loudness,
 * spectrum, clicks and repetition. Most measurements take a finished Rendering with a start and an
 * end in seconds, which samplesOf turns into a clamped sample range. They change nothing in the
 * rendering, so they can run in any order and on overlapping stretches. Filters start from rest at
 * the start of each stretch. The stereo measurement plays the module bytes again because the
 * rendering is mono, while the bar comparison and the solo copy work on the written notes and need
 * no sound.
 */
#include "audition.h"

#include "biquad.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// The floor keeps the logarithm finite: an amplitude of 0 gives 20 * log10(1e-10) = -200 dB.
double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-10)); }

// The first sample of the stretch from `from` to `to` seconds and the one past its end, within
// the rendering.
std::pair<size_t, size_t> samplesOf(const Rendering& r, double from, double to) {
  // At 44100 Hz, 0.5 s is sample 22050. A stretch beyond the end becomes empty, with both values
  // at the size. The times must not be negative, since the cast to size_t cannot represent them.
  return {std::min(r.mono.size(), static_cast<size_t>(from * r.rate)),
          std::min(r.mono.size(), static_cast<size_t>(to * r.rate))};
}

void putLE(std::ofstream& out, uint32_t v, int bytes) {
  // The low byte goes first, and bytes above the requested count are dropped: 0x0102 in two bytes
  // is written as 02 01.
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i)));
}

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the samples in bit-reversed order, with j counting up from the top bit. For 8 samples,
  // index 1 trades with 4 and 3 with 6. The test i < j swaps each pair once; without it the second
  // visit would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins transforms of half the length into longer ones, in place. The result is not divided by
  // n, which powerSpectrum allows for in its scale.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

bool controls(const s3m::Event& e) {
  // In S3M these set speed, order jump, pattern break, tempo and global volume. They act on the
  // whole song whichever channel holds them, so soloChannel has to keep them.
  for (char letter : {'A', 'B', 'C', 'T', 'V'})
    if (e.command == s3m::command(letter)) return true;
  return false;
}

}  // namespace

Rendering renderModule(const std::vector<uint8_t>& bytes, int rate) {
  Rendering r;
  std::ostringstream log;
  openmpt::module mod(bytes, log);
  // As the demo's sound kit plays it.
  mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);
  r.rate = rate;
  r.duration = mod.get_duration_seconds();
  r.type = mod.get_metadata("type");
  r.tracker = mod.get_metadata("tracker");
  std::vector<float> block(64);
  // The order is looked up before each block of 64 frames, so a recorded start can lie up to a
  // block after the true change. Larger blocks would make the starts coarser. Orders that are
  // passed over keep kNotPlayed from the resize.
  for (int order = -1;;) {
    const int now = mod.get_current_order();
    if (now != order && now >= 0) {
      // The first time only: the jump back at the end shows the loop's order once more.
      if (static_cast<size_t>(now) >= r.orderStarts.size()) r.orderStarts.resize(static_cast<size_t>(now) + 1, Rendering::kNotPlayed);
      if (r.orderStarts[static_cast<size_t>(now)] == Rendering::kNotPlayed) r.orderStarts[static_cast<size_t>(now)] = r.mono.size();
      order = now;
    }
    const size_t got = mod.read(rate, block.size(), block.data());
    if (got == 0) break;
    r.mono.insert(r.mono.end(), block.begin(), block.begin() + static_cast<long>(got));
  }
  // Taken after the last read, so that messages logged during playback are included.
  r.log = log.str();
  return r;
}

Level measure(const Rendering& r, double from, double to) {
  Level level;
  const auto [begin, end] = samplesOf(r, from, to);
  // Windows of 50 ms, 2205 samples at 44100 Hz. The last may be shorter and is averaged over its
  // own length.
  const size_t window = static_cast<size_t>(r.rate / 20);
  double peak = 0, sum = 0, quiet = 0;
  for (size_t w = begin; w < end; w += window) {
    double windowSum = 0;
    const size_t stop = std::min(end, w + window);
    for (size_t i = w; i < stop; ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(r.mono[i])));
      windowSum += static_cast<double>(r.mono[i]) * r.mono[i];
    }
    sum += windowSum;
    const bool silent = decibels(std::sqrt(windowSum / static_cast<double>(stop - w))) < -50;
    // Consecutive silent windows add up and a louder one starts again from 0, so three in a row
    // count as 0.15 s.
    quiet = silent ? quiet + static_cast<double>(stop - w) / r.rate : 0;
    level.longestQuiet = std::max(level.longestQuiet, quiet);
  }
  level.peakDb = decibels(peak);
  if (end > begin) level.rmsDb = decibels(std::sqrt(sum / static_cast<double>(end - begin)));
  return level;
}

double shareAbove(const Rendering& r, double hz, double from, double to) {
  // Two cascaded Butterworth high-pass sections (the RBJ cookbook's, Q = 1/sqrt(2)).
  const double w = 2 * M_PI * hz / r.rate, alpha = std::sin(w) / std::sqrt(2.0), cw = std::cos(w);
  // Coefficients are divided by a0 here and passed as b0, b1, b2, a1, a2. The three b values add
  // up to 0, so a constant offset does not count as high content.
  const double a0 = 1 + alpha;
  const double b0 = (1 + cw) / 2 / a0;
  const Biquad section{b0, -(1 + cw) / a0, b0, -2 * cw / a0, (1 - alpha) / a0};
  BiquadState first, second;
  double high = 0, all = 0;
  const auto [begin, end] = samplesOf(r, from, to);
  for (size_t i = begin; i < end; ++i) {
    const double v = r.mono[i];
    all += v * v;
    const double y = second.step(section, first.step(section, v));
    high += y * y;
  }
  // A share of energy between the filtered and the plain signal. Silence or an empty stretch gives
  // 0 instead of a division by zero.
  return all > 0 ? high / all : 0;
}

double loudnessLufs(const Rendering& r, double from, double to) {
  const auto [begin, end] = samplesOf(r, from, to);
  // The K-weighting at any rate: the head's high shelf, then the low cut (BS.1770's analogue
  // prototypes through the bilinear transform).
  auto section = [&](double hz, double q, double gainDb, bool highShelf) {
    // The shelf's gain is 1 at zero frequency and vh at half the rate, here 10^(4/20), about 1.58.
    // The low cut uses neither vh nor vb.
    const double k = std::tan(M_PI * hz / r.rate), vh = std::pow(10, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    const double a1 = 2 * (k * k - 1) / a0, a2 = (1 - k / q + k * k) / a0;
    return highShelf ? Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, a1, a2}
                     : Biquad{1, -2, 1, a1, a2};
  };
  const Biquad shelf = section(1681.974450955533, 0.7071752369554196, 3.999843853973347, true);
  const Biquad lowCut = section(38.13547087602444, 0.5003270373238773, 0, false);
  BiquadState shelfState, lowCutState;
  std::vector<double> weighted(end > begin ? end - begin : 0);
  for (size_t i = begin; i < end; ++i) {
    const double v = lowCutState.step(lowCut, shelfState.step(shelf, r.mono[i]));
    weighted[i - begin] = v * v;
  }
  // Blocks of 0.4 s overlap by three quarters. At 48000 Hz that is 19200 samples every 4800, so
  // one second yields 7 blocks. An incomplete block at the end is left out, and a stretch under
  // 0.4 s has none and ends as -200.
  const size_t block = static_cast<size_t>(0.4 * r.rate), hop = block / 4;
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= weighted.size(); at += hop) {
    double sum = 0;
    for (size_t i = at; i < at + block; ++i) sum += weighted[i];
    blocks.push_back(sum / static_cast<double>(block));
  }
  auto lufs = [](double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-30)); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
      if (lufs(b) > gate) sum += b, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  // The first pass only drops blocks at or below -70; the second also drops those 10 or more below
  // the first mean. With as many blocks at -20 as at -40, the first mean is about -23, the gate
  // -33, and the result -20. The means are taken over power, not over decibels.
  const double ungated = gatedMean(-70);
  if (ungated <= 0) return -200;
  const double gated = gatedMean(lufs(ungated) - 10);
  return gated > 0 ? lufs(gated) : -200;
}

double truePeakDb(const Rendering& r, double from, double to) {
  const auto [begin, end] = samplesOf(r, from, to);
  // Each of the three points between two samples from 24 samples either side, Hann-windowed sinc.
  constexpr int kTaps = 24, kPhases = 4;
  std::array<std::array<double, 2 * kTaps>, kPhases> taps{};
  for (int p = 1; p < kPhases; ++p)
    for (int t = 0; t < 2 * kTaps; ++t) {
      // Tap 23 falls on sample i itself and tap 24 on the next one. For p = 2 their distances are
      // -0.5 and 0.5. As p / 4 is never whole here, x is never 0 and the division holds; phase 0
      // is left out because the sample is compared directly.
      const double x = t - kTaps + 1 - static_cast<double>(p) / kPhases;
      taps[p][t] = std::sin(M_PI * x) / (M_PI * x) * (0.5 + 0.5 * std::cos(M_PI * x / kTaps));
    }
  double peak = 0;
  for (size_t i = begin; i < end; ++i) {
    peak = std::max(peak, static_cast<double>(std::fabs(r.mono[i])));
    for (int p = 1; p < kPhases; ++p) {
      double v = 0;
      for (int t = 0; t < 2 * kTaps; ++t) {
        // Signed, because the taps reach up to 23 samples before i. Neighbours outside the stretch
        // count as silence.
        const long j = static_cast<long>(i) + t - kTaps + 1;
        if (j >= static_cast<long>(begin) && j < static_cast<long>(end)) v += taps[p][t] * r.mono[static_cast<size_t>(j)];
      }
      peak = std::max(peak, std::fabs(v));
    }
  }
  return decibels(peak);
}

namespace {

// Welch's method: Hann windows of 4096 samples, half overlapping. Each bin holds its share of
// the stretch's mean square, so a band's bins add up to the band's mean square.
constexpr size_t kWindow = 4096;
std::vector<double> powerSpectrum(const Rendering& r, size_t begin, size_t end) {
  std::vector<double> power(kWindow / 2 + 1);
  size_t frames = 0;
  // Only whole windows are used: 10000 samples give three, at 0, 2048 and 4096, and the last 1808
  // are not seen. Fewer than 4096 samples give a spectrum of zeros.
  for (size_t at = begin; at + kWindow <= end; at += kWindow / 2, ++frames) {
    std::vector<std::complex<double>> frame(kWindow);
    for (size_t k = 0; k < kWindow; ++k)
      frame[k] = r.mono[at + k] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) / kWindow));
    fft(frame);
    for (size_t k = 0; k < power.size(); ++k) power[k] += std::norm(frame[k]);
  }
  // A Hann window's squares add up to 3/8 of its length; every bin but DC and Nyquist stands
  // for its mirror image too.
  const double scale = frames ? 2 / (static_cast<double>(frames) * kWindow * kWindow * 3 / 8) : 0;
  for (double& p : power) p *= scale;
  return power;
}

double binHz(const Rendering& r, size_t k) { return static_cast<double>(k) * r.rate / kWindow; }

double bandEnergy(const Rendering& r, const std::vector<double>& power, double loHz, double hiHz) {
  double sum = 0;
  // Starts at bin 1, so a constant offset is not counted. The lower edge belongs to the band and
  // the upper does not, so neighbouring bands never share a bin.
  for (size_t k = 1; k < power.size(); ++k) sum += binHz(r, k) >= loHz && binHz(r, k) < hiHz ? power[k] : 0;
  return sum;
}

}  // namespace

double bandLevelDb(const Rendering& r, double loHz, double hiHz, double from, double to) {
  const auto [begin, end] = samplesOf(r, from, to);
  return 10 * std::log10(std::max(bandEnergy(r, powerSpectrum(r, begin, end), loHz, hiHz), 1e-20));
}

Balance balance(const Rendering& r, double from, double to) {
  Balance b;
  const auto [begin, end] = samplesOf(r, from, to);
  double peak = 0, sum = 0, squares = 0;
  for (size_t i = begin; i < end; ++i) {
    const double v = r.mono[i];
    peak = std::max(peak, std::fabs(v));
    sum += v;
    squares += v * v;
    // The rendering is in floats, so a mix can go beyond full scale without being cut; such
    // samples are counted here.
    b.clipped += std::fabs(v) >= 1.0;
  }
  if (end <= begin) return b;
  b.dc = sum / static_cast<double>(end - begin);
  b.crestDb = decibels(peak) - decibels(std::sqrt(squares / static_cast<double>(end - begin)));
  const std::vector<double> power = powerSpectrum(r, begin, end);
  const double total = bandEnergy(r, power, 0, r.rate);
  // Silence, or a stretch too short for one spectrum window, has no shares to work out. The
  // offset, crest and clip count are already set by then.
  if (total <= 0) return b;
  double weighted = 0;
  for (size_t k = 1; k < power.size(); ++k) weighted += binHz(r, k) * power[k];
  b.centroidHz = weighted / total;
  // The shares are not parts of one whole: 4000 to 6000 Hz counts in both the high and the
  // presence share.
  b.lowMidShare = bandEnergy(r, power, 200, 500) / total;
  b.highShare = bandEnergy(r, power, 4000, r.rate) / total;
  b.presenceShare = bandEnergy(r, power, 2000, 6000) / total;
  std::array<double, 10> octave{};
  // Each band runs from its centre divided by the root of 2 to its centre times that root: 707 to
  // 1414 Hz for a centre of 1000.
  for (size_t o = 0; o < octave.size(); ++o)
    octave[o] = bandEnergy(r, power, Balance::kOctaves[o] / std::sqrt(2.0), Balance::kOctaves[o] * std::sqrt(2.0));
  const double loudest = *std::max_element(octave.begin(), octave.end());
  for (size_t o = 0; o < octave.size(); ++o) b.octaveDb[o] = 10 * std::log10(std::max(octave[o], 1e-20) / loudest);
  // Compares sums of two and three octaves, not averages, so five equally strong octaves give 10 *
  // log10(2/3), about -1.8 dB.
  b.midOverLowDb = 10 * std::log10(std::max(octave[4] + octave[5], 1e-20) / std::max(octave[1] + octave[2] + octave[3], 1e-20));
  return b;
}

std::vector<Click> clicks(const Rendering& r, double from, double to) {
  const auto [begin, end] = samplesOf(r, from, to);
  const Biquad high = Biquad::make(true, 3000, static_cast<uint32_t>(r.rate));
  BiquadState first, second;
  const size_t window = static_cast<size_t>(r.rate / 1000);
  std::vector<double> energy;  // mean square above 3 kHz per millisecond
  double sum = 0;
  for (size_t i = begin; i < end; ++i) {
    const double y = second.step(high, first.step(high, r.mono[i]));
    sum += y * y;
    if ((i - begin + 1) % window == 0) energy.push_back(sum / static_cast<double>(window)), sum = 0;
  }
  // A burst may straddle two windows, so each side leaves out the window next to it.
  constexpr size_t kSide = 10;
  auto mean = [&](size_t a, size_t b) {
    double s = 0;
    for (size_t k = a; k < b; ++k) s += energy[k];
    return s / static_cast<double>(b - a);
  };
  std::vector<Click> found;
  for (size_t k = kSide; k + kSide < energy.size(); ++k) {
    // Keeps local peaks only. Of two equal neighbours the later one passes, so a burst split
    // evenly over two windows is reported once.
    if (energy[k] < energy[k - 1] || energy[k] <= energy[k + 1]) continue;
    // The louder side decides, so the start of a bright sound that goes on is not taken for a
    // click. A peak of 1e-3 between 1e-5 and 5e-4 stands out by only 3 dB; with 1e-5 on both sides
    // it is 20 dB and counts.
    const double side = std::max({mean(k - kSide, k - 1), mean(k + 2, k + kSide + 1), 1e-20});
    const double over = 10 * std::log10(energy[k] / side), level = 10 * std::log10(std::max(energy[k], 1e-20));
    if (over >= 10 && level > -60)
      found.push_back({from + static_cast<double>(k * window) / r.rate, over, level});
  }
  return found;
}

int repeatedBars(const s3m::Module& m, int firstOrder, int rows, const std::vector<int>& channels) {
  constexpr int kBar = 16;
  auto event = [&](int row, int ch) -> const s3m::Event& {
    // With 64 rows to a pattern, row 70 is row 6 of the order after firstOrder. The rows asked for
    // must stay within the order list, and those orders must name real patterns.
    return m.patterns[m.orders[static_cast<size_t>(firstOrder + row / s3m::kRows)]].at(row % s3m::kRows, ch);
  };
  auto same = [&](int a, int b) {
    for (int r = 0; r < kBar; ++r)
      for (int ch : channels) {
        const s3m::Event &x = event(a + r, ch), &y = event(b + r, ch);
        if (x.note != y.note || x.instrument != y.instrument || x.volume != y.volume || x.command != y.command ||
            x.info != y.info)
          return false;
      }
    return true;
  };
  // A bar that strikes nothing holds or rests: that is not a repeat.
  auto strikes = [&](int bar) {
    for (int r = 0; r < kBar; ++r)
      for (int ch : channels)
        if (event(bar + r, ch).note < s3m::kNoteCut) return true;
    return false;
  };
  int longest = 0, run = 0;
  // Starts at the second bar, as the first has nothing before it. In the sequence A B A B C, the
  // third and fourth bars match those two back and C ends the run, so the result is 2.
  for (int bar = kBar; bar + kBar <= rows; bar += kBar) {
    bool repeats = false;
    if (!strikes(bar)) {
      run = 0;
      continue;
    }
    for (int back : {1, 2, 4, 8}) repeats = repeats || (bar - back * kBar >= 0 && same(bar, bar - back * kBar));
    run = repeats ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

double sideOverMidDb(const std::vector<uint8_t>& bytes, int rate, double from, double to) {
  openmpt::module mod(bytes);
  mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);
  mod.set_position_seconds(from);
  std::vector<float> left(static_cast<size_t>((to - from) * rate)), right(left.size());
  const size_t got = mod.read(rate, left.size(), left.data(), right.data());
  double side = 0, mid = 0;
  for (size_t i = 0; i < got; ++i) {
    // Halving both sums would cancel in the ratio, so it is left out. A signal on one side only
    // gives 0 dB, and a right channel at half the left gives (0.5 / 1.5)^2, about -9.5 dB.
    side += (left[i] - right[i]) * (left[i] - right[i]);
    mid += (left[i] + right[i]) * (left[i] + right[i]);
  }
  return mid > 0 ? 10 * std::log10(std::max(side, 1e-30) / mid) : -200;
}

s3m::Module soloChannel(const s3m::Module& module, int channel) {
  s3m::Module solo = module;
  for (s3m::Pattern& p : solo.patterns)
    for (auto& row : p.rows)
      for (int ch = 0; ch < s3m::kMaxChannels; ++ch) {
        s3m::Event& e = row[static_cast<size_t>(ch)];
        if (ch == channel) continue;
        s3m::Event kept;
        // The note, instrument and volume of the cell go even when its command stays, so the other
        // channels fall silent while the song keeps its timing.
        if (controls(e)) kept.command = e.command, kept.info = e.info;
        e = kept;
      }
  return solo;
}

bool writeWav(const std::string& path, const Rendering& r) {
  std::ofstream out(path, std::ios::binary);
  const uint32_t dataBytes = static_cast<uint32_t>(r.mono.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of the
  // data header, then the samples. For 44100 samples that is 88236.
  putLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLE(out, 16, 4);
  putLE(out, 1, 2);  // PCM
  putLE(out, 1, 2);  // mono
  putLE(out, static_cast<uint32_t>(r.rate), 4);
  putLE(out, static_cast<uint32_t>(r.rate * 2), 4);
  putLE(out, 2, 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, dataBytes, 4);
  // Clamping comes before rounding, since a value beyond full scale would not fit 16 bits: 1.5
  // becomes 32767. Negative samples are sign-extended by the cast, and putLE writes their low two
  // bytes.
  for (float v : r.mono)
    putLE(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))), 2);
  // If the path cannot be opened, the stream stays failed, the writes do nothing and the result is
  // false.
  return static_cast<bool>(out);
}
