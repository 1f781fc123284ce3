#pragma once
// Runs one scene on the headless machine the way the entry routine would: archive, sound kit
// ("no sound" unless a WAV is asked for), display, frame counter and font, then the scene.
#include <functional>
#include <string>
#include <vector>

#include "host/settings.h"
#include "platform/machine.h"

struct Screen;

namespace test {

// How a scene left the display.
struct SceneEnd {
    uint64_t presents = 0;  // since power-on
    pc::Picture shown;      // what the display showed last
};

struct SceneRun {
    std::string dataArchive = std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat";  // "" = plain files only
    std::string framesDir;                  // PNG per kept present, "" = none
    int framesEvery = 1;
    // What every framesEvery-th present shows, and each refresh (see pc::HostSettings).
    std::function<void(uint64_t present, const pc::Picture&)> frameObserver;
    std::function<void(uint64_t refresh)> refreshObserver;
    bool vesa = false;                      // -vesa: 640x480 on the default card
    std::string card;                       // VANTORIN_CARD's names, "" = default
    int speed = 1;                          // refreshes one present costs: a slower machine
    std::vector<pc::KeyPress> keys;         // virtual time from power-on
    void (*presented)() = nullptr;          // called after every present instead of the PNG sink
    SceneEnd* end = nullptr;                // filled when the scene returns
};

// Seconds of virtual time as the key script counts them.
pc::KeyPress keyAt(double seconds, int key);

// Starts everything the scene needs, the random generator at its power-on state, runs the scene,
// and shuts the machine down again when it returns. A scene that calls quitDemo ends the
// process (use it inside EXPECT_EXIT), with the text screen on standard output.
void runScene(const SceneRun& run, void (*scene)(Screen&));

// The key bytes that were still waiting when the last scene run returned (read then, so they
// reach nothing else).
int keysLeftBehind();

// The generated content copied into `folder` as plain files, all but the names in `missing`.
void copyContent(const std::string& folder, const std::vector<std::string>& missing = {});

// runScene from `folder`, reading plain files there instead of the data archive.
void runSceneIn(const std::string& folder, SceneRun run, void (*scene)(Screen&));

// The frame files a run wrote, in present order.
std::vector<std::string> frameFiles(const std::string& framesDir);

}  // namespace test
