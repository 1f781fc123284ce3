#pragma once
// The sizes the whole-demo benches run at, each with the card and video request that give it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/machine.h"
#include "platform/video_card.h"
#include "records/options.h"
#include "video/display.h"

struct DemoMode {
    const char* size;
    const char* card;
    int videoRequest;
};

constexpr DemoMode kDemoModes[] = {{"320x200", "default", 0}, {"640x480", "default", 2}, {"800x600", "svga800", 2}};

// The mode named `size` ("640x480"), or null.
inline const DemoMode* findDemoMode(const char* size) {
    for (const DemoMode& mode : kDemoModes) {
        if (std::strcmp(mode.size, size) == 0) return &mode;
    }
    return nullptr;
}

// The machine reset with the mode's card and the display started in that mode.
inline void startDemoMode(const DemoMode& mode) {
    pc::MachineConfig config;
    config.card = pc::findCard(mode.card);
    pc::resetMachine(config);
    Options options;
    options.videoRequest = mode.videoRequest;
    initDisplay(options);
}

// Moves into the built data folder the demo reads its files from; says so and returns false when
// it is missing.
inline bool enterDataFolder(const char* folder) {
    std::error_code failure;
    std::filesystem::current_path(folder, failure);
    if (failure) std::fprintf(stderr, "no %s: build the data target\n", folder);
    return !failure;
}
