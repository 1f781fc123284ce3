/*
 * Passes the demo's sound calls on to the kit; only initSound() has logic of its own, settling the
 * configuration before the kit starts, and soundConfig 1 opens the menus without trying detection.
 */
#include "music/music.h"

void initSound(const Options& options) {
    sound::setDefaults();
    // The menus' outcome is not needed: they always leave a complete setting.
    if (options.soundConfig == 1 || !sound::detect()) sound::configure();
    sound::Config& config = sound::config();
    // Forces mono whatever was chosen before; it must precede init().
    config.outputMode = (config.outputMode | sound::kMono) & ~sound::kStereo;
    sound::init();
}

void closeSound() { sound::close(); }

int loadMusic(const char* fileName, MusicModule** module) { return sound::loadModule(fileName, module); }

void playMusic(MusicModule* module) { sound::playModule(module, 0); }

void stopMusic(MusicModule* module) { sound::stopModule(module); }

void freeMusic(MusicModule* module) { sound::freeModule(module); }

int screenSyncValue() { return sound::syncValue(); }

void startScreenTimer(int syncValue, void (*onRefresh)()) {
    sound::startSyncTimer(syncValue, onRefresh, nullptr, nullptr);
}

void stopScreenTimer() { sound::stopSyncTimer(); }
