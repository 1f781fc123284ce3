// audition OUTDIR: renders the three pieces as the demo plays them (mono, 44100 Hz), writes
// modN.wav and prints per section what a listener would check: level, loudness, true peak,
// spectral balance, crest, each channel's share of the mix and how long the drums repeat one
// bar unchanged.
#include "audition.h"
#include "kit.h"
#include "pieces.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kRate = 44100;
constexpr int kRowsPerBar = 16;

const char* const kChannelNames[kChannels] = {"kick", "snare", "hat", "open hat", "bass", "pad A", "pad B", "pad C",
                                              "lead", "lead echo", "arp", "arp echo", "bell", "crash", "noise",
                                              "counter"};

// The longest run of bars in the section whose drum channels repeat the bar before exactly.
int repeatedDrumBars(const s3m::Module& m, const SectionPlan& s) {
  auto bar = [&](int first) {
    std::vector<uint8_t> bytes;
    for (int r = first; r < first + kRowsPerBar; ++r) {
      const s3m::Pattern& p = m.patterns[m.orders[static_cast<size_t>(s.firstOrder + r / s3m::kRows)]];
      for (int ch : {kKick, kSnare, kHat, kOpenHat}) {
        const s3m::Event& e = p.at(r % s3m::kRows, ch);
        bytes.insert(bytes.end(), {e.note, e.instrument, e.volume});
      }
    }
    return bytes;
  };
  int longest = 0, run = 0;
  for (int first = kRowsPerBar; first + kRowsPerBar <= s.rows; first += kRowsPerBar) {
    run = bar(first) == bar(first - kRowsPerBar) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

void report(const std::string& dir, const char* name, const Score& score) {
  const s3m::Module module = score.build();
  const Rendering r = renderModule(s3m::writeS3M(module), kRate);
  const double rendered = static_cast<double>(r.mono.size()) / r.rate;
  const Level all = measure(r, 0, rendered);
  std::printf("%s: %s / %s, duration %.2f s (rendered %.2f s), %.1f LUFS, true peak %.2f dBTP, peak %.2f dBFS, "
              "RMS %.2f dBFS, above 4 kHz %.1f%%%s\n",
              name, r.type.c_str(), r.tracker.c_str(), r.duration, rendered, loudnessLufs(r, 0, rendered),
              truePeakDb(r, 0, rendered), all.peakDb, all.rmsDb, 100 * balance(r, 0, rendered).highShare,
              r.log.empty() ? "" : ", with load messages:");
  std::fputs(r.log.c_str(), stdout);
  std::vector<Rendering> solos;
  for (int ch = 0; ch < kChannels; ++ch) solos.push_back(renderModule(s3m::writeS3M(soloChannel(module, ch)), kRate));
  for (const SectionPlan& p : score.plan()) {
    const Level l = measure(r, p.start, p.end);
    const Balance b = balance(r, p.start, p.end);
    std::printf("  %6.2f - %6.2f  %-18s peak %6.2f  RMS %6.2f  longest quiet %.2f s  %.1f LUFS  true peak %.2f\n",
                p.start, p.end, p.name.c_str(), l.peakDb, l.rmsDb, l.longestQuiet, loudnessLufs(r, p.start, p.end),
                truePeakDb(r, p.start, p.end));
    std::printf("    crest %.1f dB, centroid %.0f Hz, 200-500 Hz %.1f%%, above 4 kHz %.1f%%, DC %.4f, %zu clipped\n",
                b.crestDb, b.centroidHz, 100 * b.lowMidShare, 100 * b.highShare, b.dc, b.clipped);
    std::printf("    octaves (dB under the loudest):");
    for (size_t o = 0; o < b.octaveDb.size(); ++o) std::printf(" %g %.1f", Balance::kOctaves[o], b.octaveDb[o]);
    std::printf("\n    channels (dB against the mix):");
    for (int ch = 0; ch < kChannels; ++ch) {
      const double level = measure(solos[static_cast<size_t>(ch)], p.start, p.end).rmsDb;
      if (level > -80) std::printf(" %s %.1f", kChannelNames[ch], level - l.rmsDb);
    }
    const int repeats = repeatedDrumBars(module, p);
    std::printf("\n    drums: longest unchanged stretch %.1f s (%d bars repeating the one before)\n",
                (repeats + 1) * kRowsPerBar * p.rowSeconds(), repeats);
  }
  writeWav(dir + "/" + name + ".wav", r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audition OUTDIR\n");
    return 1;
  }
  std::filesystem::create_directories(argv[1]);
  report(argv[1], "mod1", composeIntro());
  report(argv[1], "mod2", composeJourney());
  report(argv[1], "mod3", composeClosing());
  return 0;
}
