// sync_report [WAV]: plays the whole demo on the headless machine, run from the folder that
// holds the data and the modules, and prints for each moment of the timeline when it is planned,
// when the picture shows it and when the music plays it, in seconds from the start of
// the module under it.
//
// The picture's moments come from the run: the refresh at which a scene is called, a white
// flash, the first black or the start of a fade from black on the display's palette. Moments
// inside a phase that shows no such sign follow from the phase's start and its fixed length.
// The music's moments come from the sound output: where each module starts in it (found by
// matching libopenmpt's rendering of the module against the captured samples) plus where the
// section begins in that rendering. Exits with 1 when a moment is further apart than the target
// or a module would loop before the next one replaces it, or a switch of modules steps from one
// sample to the next (from the last sample before it over the 10 ms the old module takes to
// fade out) by more than 5% of full scale and more than the old module itself stepped in the
// 50 ms before: bright music cut short by Space steps that far on its own, a click further.
// VANTORIN_KEYS presses keys as in the demo, for the switches after Space skips (the moments
// then follow the skips).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "audition.h"
#include "demo_timeline.h"
#include "headless_start.h"
#include "host/session.h"
#include "host/settings.h"
#include "music/music.h"
#include "pack/archive.h"
#include "pieces.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "scene_order.h"
#include "shell/services/timing.h"
#include "video/display.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kRate = pc::kSampleRate;
constexpr double kTarget = 0.05;  // seconds between picture and music, about three refreshes
constexpr double kLargestStep = 0.05;  // sample to sample at a module switch, of full scale

// The display's palette at one refresh: the sum of all 768 components and how many are lit.
struct PaletteSample {
    uint64_t sample;
    int sum, lit, darkest;
};
std::vector<PaletteSample> gPalette;

void onRefresh(uint64_t index) {
    PaletteSample p{index * pc::kSamplesPerRefresh, 0, 0, 63};
    for (int i = 0; i < 256; ++i)
        for (uint8_t c : pc::dacEntry(i)) {
            p.sum += c;
            p.lit += c > 0;
            p.darkest = std::min<int>(p.darkest, c);
        }
    gPalette.push_back(p);
}

enum class Sign {
    call,     // the scene is called
    derived,  // the anchor moment plus a fixed phase
    white,    // the first white palette from the anchor on
    dark,     // the first black palette from the anchor on
    lightUp,  // the start of the first fade from black from the anchor on
    end,      // picture: the scene is called (or the run ends); music: the module's end
};

struct Moment {
    int module;  // 0..2
    const char* name;
    double planned;       // the timeline's time, or kNone
    const char* section;  // the composer's section, or "" for the module's end
    Sign sign;
    int anchor;      // moment index, or for call/end the scene step (-1: the end of the run)
    double offset;   // seconds after the anchor
};

using namespace timeline;
const Moment kMoments[] = {
    {0, "logo", 0, "dawn", Sign::call, 0, 0},
    {0, "glow floods the logo", 13, "swell", Sign::derived, 0, kLogoFlood},
    {0, "stars fade in", 21, "stars", Sign::lightUp, 0, kLogo - 2},
    {0, "shuttle flight", kNone, "flight", Sign::derived, 2, kStarsFadeIn},
    {0, "\"Presents\"", kNone, "presents", Sign::derived, 3, kCaptions[0]},
    {0, "\"a Demo\"", kNone, "a demo", Sign::derived, 3, kCaptions[1]},
    {0, "\"At Dunmoral 96\"", kNone, "at dunmoral", Sign::derived, 3, kCaptions[2]},
    {0, "station flight", 62, "station", Sign::derived, 3, kShuttleFlight},
    {0, "title", 82, "title", Sign::lightUp, 7, kStationFlight - 1},
    {0, "next module", kNone, "", Sign::end, 1, 0},
    {1, "funnel", 0, "funnel", Sign::call, 1, 0},
    {1, "white flash, tube", 15.5, "tube", Sign::white, 10, kFunnel - 2},
    {1, "morph", 30.5, "morph", Sign::derived, 11, kTube},
    {1, "white flash, corridor", 36.5, "corridor", Sign::white, 12, 0},
    {1, "city first flight", 58.5, "city", Sign::call, 2, 0},
    {1, "park", 98, "park", Sign::dark, 14, kCityFirstFlight - 5},
    {1, "ball", 138, "ball", Sign::lightUp, 15, kParkFlight - 5},
    {1, "city second flight", 161, "finale", Sign::lightUp, 16, kBall - 5},
    {1, "next module", kNone, "", Sign::end, 3, 0},
    {2, "hall", 0, "hall", Sign::call, 3, 0},
    {2, "closing picture", 45, "closing picture", Sign::call, 4, 0},
    {2, "credits", kNone, "credits", Sign::lightUp, 20, kClosingPicture - 2},
    {2, "demo ends", 107, "", Sign::end, -1, 0},
};

// The clock sample at which the palette first shows `sign` at or after `from`, or UINT64_MAX.
// A fade from black is traced back to where its level was zero: the palette's sum grows in
// proportion to the level, less half a step for each lit component that truncation drops.
uint64_t paletteSign(Sign sign, uint64_t from) {
    for (size_t i = 1; i < gPalette.size(); ++i) {
        const PaletteSample& p = gPalette[i];
        if (p.sample < from) continue;
        if (sign == Sign::white && p.darkest == 63) return p.sample;
        if (sign == Sign::dark && p.sum == 0) return p.sample;
        if (sign == Sign::lightUp && gPalette[i - 1].sum == 0 && p.sum > 0) {
            const size_t later = std::min(gPalette.size() - 1, i + 8);
            const PaletteSample& q = gPalette[later];
            if (later == i || q.sum <= p.sum) return p.sample;
            const double slope = double(q.sum - p.sum) / double(q.sample - p.sample);
            return uint64_t(std::llround(double(p.sample) - (p.sum + 0.5 * q.lit) / slope));
        }
    }
    return UINT64_MAX;
}

std::vector<int16_t> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return samples;
}

std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where in `wav` the rendering starts, searched within a second either side of `near`: the offset
// whose samples match a stretch of the rendering that carries sound, or SIZE_MAX.
size_t findModule(const std::vector<int16_t>& wav, const Rendering& r, size_t near) {
    size_t at = size_t(0.02 * kRate);  // clear of whatever the previous module left ringing
    while (at < r.mono.size() && std::fabs(r.mono[at]) < 0.005f) ++at;
    const size_t length = size_t(0.1 * kRate);
    if (at + length > r.mono.size()) return SIZE_MAX;
    size_t best = SIZE_MAX;
    double bestError = 4.0;  // mean difference in 16-bit steps
    const size_t first = near > size_t(kRate) ? near - size_t(kRate) : 0;
    for (size_t start = first; start <= near + size_t(kRate) && start + at + length <= wav.size(); ++start) {
        double error = 0;
        for (size_t i = 0; i < length && error < bestError * double(length); ++i)
            error += std::fabs(wav[start + at + i] - r.mono[at + i] * 32768.0);
        if (error / double(length) < bestError) bestError = error / double(length), best = start;
    }
    return best;
}

std::string seconds(double s) {
    if (std::isnan(s)) return "     -";
    char text[16];
    std::snprintf(text, sizeof text, "%6.2f", s);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string wavPath = argc > 1 ? argv[1] : "sync_report.wav";
    // VANTORIN_KEYS and the other settings apply as to the demo, on the headless machine.
    pc::HostSettings settings;
    std::string error;
    if (!pc::readSettings([](const char* name) { return std::getenv(name); }, settings, error)) {
        std::fprintf(stderr, "sync_report: %s\n", error.c_str());
        return 1;
    }
    settings.host = pc::HostKind::headless;
    settings.wavPath = wavPath;
    pc::HostHooks hooks;
    hooks.refreshed = onRefresh;
    PackArchive archive;
    if (!startHeadless(settings, hooks, Options{}, archive, error)) {
        std::fprintf(stderr, "sync_report: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint64_t> calls;
    MusicModule* module = nullptr;
    for (const review::SceneStep& step : review::kSceneOrder) {
        if (step.module) {
            if (module) stopMusic(module), freeMusic(module);
            module = nullptr;
            if (loadMusic(step.module, &module) == 0) playMusic(module);
            else std::fprintf(stderr, "sync_report: %s did not load\n", step.module);
        }
        calls.push_back(pc::now());
        step.run(screen);
    }
    const uint64_t runEnd = pc::now();
    const uint64_t audioStart = pc::audioStartRefresh() * pc::kSamplesPerRefresh;
    stopFrameCounter();
    closeDisplay();
    closeSound();
    pc::powerOff(nullptr);

    const std::vector<int16_t> wav = readWav(wavPath);
    const char* files[] = {"mod1.s3m", "mod2.s3m", "mod3.s3m"};
    const Score scores[] = {composeIntro(), composeJourney(), composeClosing()};
    const int firstScene[] = {0, 1, 3};
    std::vector<Rendering> renderings;
    std::vector<uint64_t> moduleStart;  // clock samples
    for (int m = 0; m < 3; ++m) {
        const std::vector<uint8_t> bytes = readFile(files[m]);
        if (bytes != s3m::writeS3M(scores[m].build()))
            std::printf("note: %s is not what the composer writes now\n", files[m]);
        renderings.push_back(renderModule(bytes, pc::kSampleRate));
        const uint64_t called = calls[size_t(firstScene[m])];
        const size_t call = called > audioStart ? size_t(called - audioStart) : 0;
        const size_t found = findModule(wav, renderings.back(), call);
        if (found == SIZE_MAX) std::printf("note: %s was not found in the sound output\n", files[m]);
        moduleStart.push_back(audioStart + (found == SIZE_MAX ? call : found));
    }

    for (int m = 0; m < 3; ++m)
        std::printf("mod%d starts at %.3f s of the sound output\n", m + 1,
                    double(moduleStart[size_t(m)] - audioStart) / kRate);
    std::printf("%-24s %7s %7s %7s %9s\n", "moment", "planned", "picture", "music", "music-pic");
    std::vector<uint64_t> picture;  // clock samples
    double worst = 0;
    bool ok = true;
    for (const Moment& m : kMoments) {
        uint64_t at = UINT64_MAX;
        if (m.sign == Sign::call || m.sign == Sign::end) at = m.anchor < 0 ? runEnd : calls[size_t(m.anchor)];
        else if (picture[size_t(m.anchor)] != UINT64_MAX) {
            const uint64_t from = picture[size_t(m.anchor)] + uint64_t(m.offset * kRate);
            at = m.sign == Sign::derived ? from : paletteSign(m.sign, from);
        }
        picture.push_back(at);
        if (&m == kMoments || m.module != (&m)[-1].module) std::printf("mod%d\n", m.module + 1);
        const uint64_t start = moduleStart[size_t(m.module)];
        const double shown = at == UINT64_MAX ? kNone : (double(at) - double(start)) / kRate;
        const Rendering& r = renderings[size_t(m.module)];
        double heard = r.duration;  // where it loops
        if (*m.section) {
            const SectionPlan& s = scores[m.module].find(m.section);
            const size_t order = size_t(s.firstOrder);
            heard = order < r.orderStarts.size() ? double(r.orderStarts[order]) / kRate : kNone;
        }
        const double gap = (heard - shown) * 1000;
        const char* note = "";
        if (m.sign == Sign::end) note = gap > 0 ? "  (stopped before it loops)" : "  (loops before it is stopped)";
        else if (!std::isnan(gap)) worst = std::max(worst, std::fabs(gap));
        if (m.sign == Sign::end && !(gap > 0)) ok = false;
        std::printf("  %-22s %7s %7s %7s %+7.0f ms%s\n", m.name, seconds(m.planned).c_str(), seconds(shown).c_str(),
                    seconds(heard).c_str(), gap, note);
    }
    std::printf("largest gap between picture and music: %.0f ms (target %.0f ms)\n", worst, kTarget * 1000);
    // From the last sample before each switch over the 10 ms in which the old module fades out
    // under the new one's first notes, against the old module's own steps in the 50 ms before.
    auto largestStep = [&](size_t from, size_t to) {
        int step = 0;
        for (size_t i = from; i < to && i < wav.size(); ++i) step = std::max(step, std::abs(wav[i] - wav[i - 1]));
        return step / 32768.0;
    };
    for (int m = 1; m < 3; ++m) {
        const size_t at = size_t(moduleStart[size_t(m)] - audioStart);
        const double step = largestStep(at, at + size_t(0.01 * kRate));
        const double before = largestStep(at - size_t(0.05 * kRate), at);
        std::printf("switch to mod%d at %.2f s of the sound output: largest step %.3f of full scale (target %.2f, "
                    "or the %.3f the old module stepped in the 50 ms before)\n",
                    m + 1, double(at) / kRate, step, kLargestStep, before);
        ok = ok && step <= std::max(kLargestStep, before);
    }
    return ok && worst <= kTarget * 1000 ? 0 : 1;
}
