// audition OUTDIR: renders the three pieces as the demo plays them (mono, 44100 Hz), writes
// modN.wav and prints duration, peak and loudness per section.
#include "audition.h"
#include "pieces.h"

#include <cstdio>
#include <string>

namespace {

void report(const std::string& dir, const char* name, const Score& score) {
  const Rendering r = renderModule(s3m::writeS3M(score.build()), 44100);
  const double rendered = static_cast<double>(r.mono.size()) / r.rate;
  const Level all = measure(r, 0, rendered);
  std::printf("%s: %s / %s, duration %.2f s (rendered %.2f s), peak %.2f dBFS, RMS %.2f dBFS%s\n", name,
              r.type.c_str(), r.tracker.c_str(), r.duration, rendered, all.peakDb, all.rmsDb,
              r.log.empty() ? "" : ", with load messages:");
  std::fputs(r.log.c_str(), stdout);
  for (const SectionPlan& p : score.plan()) {
    const Level l = measure(r, p.start, p.end);
    std::printf("  %6.2f - %6.2f  %-18s peak %6.2f  RMS %6.2f  longest quiet %.2f s\n", p.start, p.end,
                p.name.c_str(), l.peakDb, l.rmsDb, l.longestQuiet);
  }
  writeWav(dir + "/" + name + ".wav", r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audition OUTDIR\n");
    return 1;
  }
  report(argv[1], "mod1", composeIntro());
  report(argv[1], "mod2", composeJourney());
  report(argv[1], "mod3", composeClosing());
  return 0;
}
