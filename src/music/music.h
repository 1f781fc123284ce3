#pragma once
// The demo's use of the sound kit: start-up and close, the music modules, and the
// screen-synchronised timer that drives the frame counter.
#include "records/options.h"
#include "sound/kit.h"

// Defaults, then the set-up menus (asked for, or when detection finds nothing), mono output,
// and the kit's initialisation. A kit error ends the program with exit code 255.
void initSound(const Options& options);
void closeSound();

using MusicModule = sound::Module;

// Loads an S3M file from disk by plain name: 0 and the module, or the kit's error code; prints
// nothing.
int loadMusic(const char* fileName, MusicModule** module);
void playMusic(MusicModule* module);
void stopMusic(MusicModule* module);
void freeMusic(MusicModule* module);

// The kit's measure of the display refresh, and its timer that calls `onRefresh` once per
// refresh before vertical retrace.
int screenSyncValue();
void startScreenTimer(int syncValue, void (*onRefresh)());
void stopScreenTimer();
