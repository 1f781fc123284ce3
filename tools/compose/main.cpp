// compose OUTDIR: writes mod1.s3m, mod2.s3m and mod3.s3m and prints each section plan.
#include "pieces.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Serialises the whole module in memory before opening the file, and prints the plan only after
// the stream check passes.
bool writeModule(const std::string& path, const Score& score) {
  const std::vector<uint8_t> bytes = s3m::writeS3M(score.build());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, since writing to a failed stream leaves it failed.
  if (!out) {
    std::fprintf(stderr, "compose: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  for (const SectionPlan& p : score.plan())
    std::printf("  %7.3f - %7.3f s  %-18s %3d rows at tempo %d, %d from row %d\n", p.start, p.end, p.name.c_str(),
                p.rows, p.tempo, p.tempo + 1, p.quickerFrom);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: compose OUTDIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  // The && chain stops at the first failure, so later modules are neither composed nor written.
  // The stream does not create OUTDIR; it must exist.
  const bool ok = writeModule(dir + "/mod1.s3m", composeIntro()) &&
                  writeModule(dir + "/mod2.s3m", composeJourney()) &&
                  writeModule(dir + "/mod3.s3m", composeClosing());
  return ok ? 0 : 1;
}
