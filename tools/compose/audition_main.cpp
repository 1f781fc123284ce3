// audition OUTDIR: renders the three pieces as the demo plays them (mono, 44100 Hz), writes
// modN.wav and prints per section what a listener would check: level, loudness, true peak,
// spectral balance (mud, harshness, aliasing), crest, stereo width, each channel's share of the
// mix, clicks in the smooth voices and how long drums, arrangement and melodies loop unchanged.
#include "audition.h"
#include "kit.h"
#include "pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr int kRate = 44100;
// Turns the bar counts from repeatedBars into rows, and so into seconds.
constexpr int kRowsPerBar = 16;

// Indexed by channel number, so the order here must follow the channel constants; a name out of
// place would mislabel the figures without any error.
const char* const kChannelNames[kChannels] = {"kick", "snare", "hat", "open hat", "bass", "pad A", "pad B", "pad C",
                                              "lead", "lead echo", "arp", "arp echo", "bell", "crash", "noise",
                                              "counter"};

// Voices that should be smooth: any click in them is a fault, not an attack.
const int kTonal[] = {kBass, kPadA, kPadB, kPadC, kLead, kLeadEcho, kArp, kArpEcho, kBell, kCounter};

// What a 96 kHz rendering holds above 22.05 kHz: at the demo's rate it folds back as aliasing.
constexpr int kWideRate = 96000;
constexpr double kNyquist = kRate / 2.0;

// The 500 Hz and 1 kHz octaves, where chords and melodies crowd each other.
constexpr double kMiddle[2] = {500 / std::numbers::sqrt2, 1000 * std::numbers::sqrt2};

// Builds the module once and derives every figure from it: the mix at the demo's rate, the same
// mix at 96 kHz, and each channel alone at both rates. Whole-piece figures come first, then one
// block per section of the score's plan, and the WAV last.
void report(const std::string& dir, const char* name, const Score& score) {
  const s3m::Module module = score.build();
  const Rendering r = renderModule(s3m::writeS3M(module), kRate);
  // Taken from the sample count rather than libopenmpt's estimate, so the whole-piece measurements
  // cover exactly what was rendered.
  const double rendered = static_cast<double>(r.mono.size()) / r.rate;
  const Level all = measure(r, 0, rendered);
  std::printf("%s: %s / %s, duration %.2f s (rendered %.2f s), %.1f LUFS, true peak %.2f dBTP, peak %.2f dBFS, "
              "RMS %.2f dBFS, above 4 kHz %.1f%%%s\n",
              name, r.type.c_str(), r.tracker.c_str(), r.duration, rendered, loudnessLufs(r, 0, rendered),
              truePeakDb(r, 0, rendered), all.peakDb, all.rmsDb, 100 * balance(r, 0, rendered).highShare,
              r.log.empty() ? "" : ", with load messages:");
  // Printed with fputs because a percent sign in the log must not be read as a format.
  std::fputs(r.log.c_str(), stdout);
  const Rendering wide = renderModule(s3m::writeS3M(module), kWideRate);
  std::vector<Rendering> solos, wideSolos;
  // Two renderings per channel, pushed in channel order, so that solos[ch] and wideSolos[ch]
  // belong to channel ch in all the loops below.
  for (int ch = 0; ch < kChannels; ++ch) {
    solos.push_back(renderModule(s3m::writeS3M(soloChannel(module, ch)), kRate));
    wideSolos.push_back(renderModule(s3m::writeS3M(soloChannel(module, ch)), kWideRate));
  }
  std::printf("  above %.2f kHz at %d Hz, per channel (dB against the whole mix's energy):", kNyquist / 1000, kWideRate);
  const double wideEnergy = std::pow(10, measure(wide, 0, rendered).rmsDb / 10);
  for (int ch = 0; ch < kChannels; ++ch) {
    const Rendering& w = wideSolos[static_cast<size_t>(ch)];
    // The channel's own share above 22.05 kHz, scaled by its energy against the whole mix's. A
    // channel 10 dB under the mix with 1% of its energy up there gives 0.01 * 0.1 = 0.001, printed
    // as -30 dB.
    const double share = shareAbove(w, kNyquist, 0, rendered) * std::pow(10, measure(w, 0, rendered).rmsDb / 10) / wideEnergy;
    // The floor of 1e-7 is -70 dB; it also keeps zero away from the logarithm.
    if (share > 1e-7) std::printf(" %s %.1f", kChannelNames[ch], 10 * std::log10(share));
  }
  std::printf("\n");
  for (const SectionPlan& p : score.plan()) {
    const Level l = measure(r, p.start, p.end);
    const Balance b = balance(r, p.start, p.end);
    std::printf("  %6.2f - %6.2f  %-18s peak %6.2f  RMS %6.2f  longest quiet %.2f s  %.1f LUFS  true peak %.2f, "
                "enters from %.1f to %.1f dBFS (RMS of 50 ms either side)\n",
                p.start, p.end, p.name.c_str(), l.peakDb, l.rmsDb, l.longestQuiet, loudnessLufs(r, p.start, p.end),
                truePeakDb(r, p.start, p.end), measure(r, p.start - 0.05, p.start).rmsDb,
                measure(r, p.start, p.start + 0.05).rmsDb);
    // Needs a rendering of its own from the module's bytes, since r holds only the mono mix.
    std::printf("    stereo width (side over mid) %.1f dB\n", sideOverMidDb(s3m::writeS3M(module), kRate, p.start, p.end));
    std::printf("    crest %.1f dB, centroid %.0f Hz, 200-500 Hz %.1f%%, 2-6 kHz %.1f%%, above 4 kHz %.1f%%, "
                "above %.2f kHz %.3f%%, DC %.4f, %zu clipped\n",
                b.crestDb, b.centroidHz, 100 * b.lowMidShare, 100 * b.presenceShare, 100 * b.highShare, kNyquist / 1000,
                100 * shareAbove(wide, kNyquist, p.start, p.end), b.dc, b.clipped);
    std::printf("    octaves (dB under the loudest):");
    for (size_t o = 0; o < b.octaveDb.size(); ++o) std::printf(" %g %.1f", Balance::kOctaves[o], b.octaveDb[o]);
    std::printf("\n    500 Hz-1 kHz over 62.5-250 Hz %.1f dB; in 500 Hz-1 kHz, by channel (dB against the mix's):",
                b.midOverLowDb);
    // The band runs from about 354 to 1414 Hz, half an octave beyond each of the two centres.
    const double middle = bandLevelDb(r, kMiddle[0], kMiddle[1], p.start, p.end);
    std::vector<double> shares;
    for (int ch = 0; ch < kChannels; ++ch) {
      const double level = bandLevelDb(solos[static_cast<size_t>(ch)], kMiddle[0], kMiddle[1], p.start, p.end) - middle;
      // The comma keeps the push_back under the same condition, so shares holds just the channels
      // printed.
      if (level > -30) std::printf(" %s %.1f", kChannelNames[ch], level), shares.push_back(level);
    }
    const double loudest = shares.empty() ? 0 : *std::max_element(shares.begin(), shares.end());
    // The loudest counts itself: levels of -4, -7 and -12 dB put the limit at -10 and give 2.
    std::printf("; within 6 dB of the loudest there: %td",
                std::count_if(shares.begin(), shares.end(), [&](double v) { return v > loudest - 6; }));
    std::printf("\n    channels (dB against the mix):");
    for (int ch = 0; ch < kChannels; ++ch) {
      const double level = measure(solos[static_cast<size_t>(ch)], p.start, p.end).rmsDb;
      // The cut-off tests the channel's absolute level, but the figure printed is relative: -30
      // dBFS under a mix at -12 reads -18.
      if (level > -80) std::printf(" %s %.1f", kChannelNames[ch], level - l.rmsDb);
    }
    std::printf("\n    clicks in smooth voices:");
    // Searched in the solo renderings, so that drum attacks are not reported and other channels
    // cannot mask a click.
    for (int ch : kTonal)
      for (const Click& c : clicks(solos[static_cast<size_t>(ch)], p.start, p.end))
        std::printf(" %s at %.3f s (+%.0f dB, %.0f dBFS)", kChannelNames[ch], c.seconds, c.overDb, c.levelDb);
    std::vector<int> all(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) all[static_cast<size_t>(ch)] = ch;
    // Four repeated bars at 0.125 s a row would print as 4 * 16 * 0.125 = 8 s.
    const int drums = repeatedBars(module, p.firstOrder, p.rows, {kKick, kSnare, kHat, kOpenHat});
    const int whole = repeatedBars(module, p.firstOrder, p.rows, all);
    std::printf("\n    nothing new (a bar repeating one 1, 2, 4 or 8 bars back) for: drums %.1f s, every channel %.1f s;",
                drums * kRowsPerBar * p.rowSeconds(), whole * kRowsPerBar * p.rowSeconds());
    // Each melodic voice is checked alone, because one changing channel is enough to break the run
    // for the whole arrangement.
    for (int ch : {kLead, kArp, kBell, kCounter}) {
      const int alone = repeatedBars(module, p.firstOrder, p.rows, {ch});
      if (alone > 0) std::printf(" %s %.1f s", kChannelNames[ch], alone * kRowsPerBar * p.rowSeconds());
    }
    std::printf("\n");
  }
  writeWav(dir + "/" + name + ".wav", r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audition OUTDIR\n");
    return 1;
  }
  // Creates missing parents and accepts an existing directory; on failure this overload throws,
  // before anything is rendered.
  std::filesystem::create_directories(argv[1]);
  report(argv[1], "mod1", composeIntro());
  report(argv[1], "mod2", composeJourney());
  report(argv[1], "mod3", composeClosing());
  return 0;
}
