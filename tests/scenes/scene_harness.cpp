/*
 * Powers up the machine from a SceneRun, runs one scene on it and closes the services in the
 * reverse of the order they were started. The other functions prepare a run's input or collect its
 * output: scripted keys, a folder of plain content files, the list of written frames. The count of
 * unread keys is kept in a file-level variable, so it describes the latest run that got as far as
 * its key drain.
 */
#include "scene_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gfx2d/font.h"
#include "host/session.h"
#include "music/music.h"
#include "pack/archive.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video_card.h"
#include "shell/services/keyboard.h"
#include "shell/services/random.h"
#include "shell/services/timing.h"
#include "support/temp_dir.h"
#include "video/display.h"

namespace test {

namespace {

int keysLeft = 0;

}  // namespace

// The product is truncated to a whole sample, so a key never lands later than the time asked for.
pc::KeyPress keyAt(double seconds, int key) { return {uint64_t(seconds * pc::kSampleRate), key}; }

int keysLeftBehind() { return keysLeft; }

void runScene(const SceneRun& run, void (*scene)(Screen&)) {
    pc::HostSettings settings;
    settings.framesDir = run.framesDir;
    settings.framesEvery = run.framesEvery;
    settings.frameObserver = run.frameObserver;
    settings.refreshObserver = run.refreshObserver;
    settings.keys = run.keys;
    settings.speed = run.speed;
    if (!run.card.empty()) {
        settings.card = pc::findCard(run.card);
        ASSERT_NE(settings.card, nullptr) << run.card;
    }
    std::string error;
    ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
    if (run.presented) {
        pc::HostHooks hooks;
        hooks.presented = run.presented;
        pc::setHostHooks(hooks);
    }
    // quitDemo leaves through exit(): the host then prints the text screen as the demo does.
    std::atexit([] { pc::powerOff(stdout); });

    // Declared at function level so that the archive object outlives the scene that reads from it.
    PackArchive archive;
    if (!run.dataArchive.empty()) {
        ASSERT_EQ(archive.open(run.dataArchive.c_str()), 1) << run.dataArchive;
    }
    demo::resetRandom();
    Options options;
    options.videoRequest = run.vesa ? Options::kVesaRequest : Options::kVgaRequest;
    initSound(options);
    initDisplay(options);
    startFrameCounter();
    loadFont(screen);
    scene(screen);
    // Taken before the shutdown below, while the display is still open.
    if (run.end) *run.end = SceneEnd{pc::presentCount(), pc::displayedPicture()};
    // The global is itself the loop counter: it restarts at 0 and grows by one per readKey.
    for (keysLeft = 0; keyWaiting(); keysLeft++) readKey();
    stopFrameCounter();
    closeDisplay();
    closeSound();
    pc::powerOff(nullptr);
}

void copyContent(const std::string& folder, const std::vector<std::string>& missing) {
    // copy_file without options throws if the target exists, so the folder must not already hold
    // these names.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTORIN_BINARY_DIR) + "/content-out")) {
        std::string name = entry.path().filename().string();
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / name);
    }
}

void runSceneIn(const std::string& folder, SceneRun run, void (*scene)(Screen&)) {
    // Holds for the whole run, since it is destroyed only after runScene returns.
    CurrentDir inFolder(folder);
    run.dataArchive = "";
    runScene(run, scene);
}

std::vector<std::string> frameFiles(const std::string& framesDir) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(framesDir)) files.push_back(entry.path().string());
    // Directory iteration has no specified order, so the paths are sorted as strings.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace test
