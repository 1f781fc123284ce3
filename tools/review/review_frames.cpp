// review_frames OUTDIR SIZE [STEP [SCENE...]]: plays the scenes in the demo's order on the
// headless machine at one screen size (320x200, 640x480 or 800x600), keeps the first frame
// presented at or after every STEP seconds (default 2) of each scene (or, in a fade that
// presents nothing, the display at the first refresh after it), and writes them as
// OUTDIR/frames/SCENE-SIZE/TIMEs.png and on one contact sheet OUTDIR/SCENE-SIZE.png. With SCENE
// names only those are kept, and the run stops after the last of them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "headless_start.h"
#include "host/png_writer.h"
#include "host/session.h"
#include "music/music.h"
#include "pack/archive.h"
#include "platform/clock.h"
#include "platform/video_card.h"
#include "scene_order.h"
#include "shell/services/timing.h"
#include "video/display.h"

namespace {

using review::kSceneOrder;

struct Size {
    const char* name;
    const char* card;
    bool vesa;
};
constexpr Size kSizes[] = {{"320x200", "default", false}, {"640x480", "default", true}, {"800x600", "svga800", true}};

struct Capture {
    bool keep = false;
    uint64_t sceneStart = 0;
    uint64_t next = 0;
    uint64_t step = 0;
    uint64_t lastPresent = 0;
    std::vector<review::Shot> shots;
};
Capture gCapture;

void capture() {
    if (!gCapture.keep || pc::now() < gCapture.next) return;
    const uint64_t t = pc::now() - gCapture.sceneStart;
    pc::Picture picture = pc::displayedPicture();
    if (picture.width > 0) gCapture.shots.push_back({std::move(picture), double(t) / pc::kSampleRate});
    while (gCapture.next <= pc::now()) gCapture.next += gCapture.step;
}

void onPresented() {
    gCapture.lastPresent = pc::now();
    capture();
}

// Phases that only fade the palette present nothing; once no present came for a few refreshes,
// the display is taken at a refresh instead (never halfway through a present's copy).
void onRefreshed(uint64_t) {
    if (pc::now() - gCapture.lastPresent >= 3 * uint64_t(pc::kSamplesPerRefresh)) capture();
}

int usage() {
    std::fprintf(stderr, "usage: review_frames OUTDIR 320x200|640x480|800x600 [STEP [SCENE...]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string out = argv[1];
    const Size* size = nullptr;
    for (const Size& s : kSizes)
        if (argv[2] == std::string(s.name)) size = &s;
    const double step = argc > 3 ? std::atof(argv[3]) : 2.0;
    if (!size || !(step >= 0.05 && step <= 600)) return usage();
    std::vector<std::string> wanted(argv + std::min(argc, 4), argv + argc);
    size_t last = std::size(kSceneOrder) - 1;
    if (!wanted.empty()) {
        last = 0;
        for (const std::string& name : wanted) {
            size_t i = 0;
            while (i < std::size(kSceneOrder) && name != kSceneOrder[i].name) ++i;
            if (i == std::size(kSceneOrder)) return usage();
            last = std::max(last, i);
        }
    }

    pc::HostSettings settings;
    settings.card = pc::findCard(size->card);
    pc::HostHooks hooks;
    hooks.presented = onPresented;
    hooks.refreshed = onRefreshed;
    Options options;
    options.videoRequest = size->vesa ? 2 : 0;
    PackArchive archive;
    std::string error;
    if (!startHeadless(settings, hooks, options, archive, error)) {
        std::fprintf(stderr, "review_frames: %s\n", error.c_str());
        return 1;
    }
    for (size_t i = 0; i <= last; ++i) {
        const std::string name = kSceneOrder[i].name;
        gCapture = Capture{};
        gCapture.keep = wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        gCapture.sceneStart = gCapture.next = gCapture.lastPresent = pc::now();
        gCapture.step = uint64_t(step * pc::kSampleRate);
        kSceneOrder[i].run(screen);
        if (!gCapture.keep) continue;

        const std::string tag = name + "-" + size->name;
        const std::filesystem::path frames = std::filesystem::path(out) / "frames" / tag;
        std::filesystem::remove_all(frames);
        std::filesystem::create_directories(frames);
        for (const review::Shot& shot : gCapture.shots) {
            char file[32];
            std::snprintf(file, sizeof file, "%05.1fs.png", shot.seconds);
            pc::writePng((frames / file).string(), shot.picture);
        }
        const std::string sheet = (std::filesystem::path(out) / (tag + ".png")).string();
        if (!pc::writePng(sheet, review::contactSheet(gCapture.shots, 6))) {
            std::fprintf(stderr, "review_frames: could not write %s\n", sheet.c_str());
            return 1;
        }
        std::printf("%s: %zu frames\n", sheet.c_str(), gCapture.shots.size());
    }
    stopFrameCounter();
    closeDisplay();
    closeSound();
    pc::powerOff(nullptr);
    return 0;
}
