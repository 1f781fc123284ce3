#pragma once
// The sound kit: music modules decoded by libopenmpt, played through a sound device, and the
// screen-synchronised timer. Calls that the program cannot go on without (detection, the menus,
// init, play, stop) handle their own errors: the kit closes itself, prints its error line with
// errorMessage on standard error and ends the program with exit code 255; close does the same
// with its own line. The other calls return an error code (kOk = 0) and print nothing.
namespace sound {

// Output mode bits; a valid mode is one channel bit with one sample-size bit.
constexpr int kMono = 1;
constexpr int kStereo = 2;
constexpr int k8Bit = 4;
constexpr int k16Bit = 8;

// Sound devices, in the menu's order.
enum Device : int {
    kSdlOutput = 0,  // "SDL audio output"
    kNoSound,        // "no sound": nothing is mixed
    kWaveWriter,     // "wave writer": a WAV file of exactly what was played
    kDeviceCount,
    kNoDevice = -1,  // not chosen yet
};
const char* deviceName(int device);

constexpr int kMinMixRate = 8000;
constexpr int kMaxMixRate = 192000;

// The kit's settings: set by setDefaults, detect and the menus, read by init.
struct Config {
    int device = kNoDevice;
    int mixRate = 44100;
    int outputMode = k16Bit | kStereo;
};
Config& config();

enum Error : int {
    kOk = 0,
    kNotInitialized,
    kAlreadyInitialized,
    kBadDevice,
    kBadMixRate,
    kBadOutputMode,
    kDeviceFailed,
    kNoWaveFile,
    kWaveCreateFailed,
    kWaveWriteFailed,
    kFileOpenFailed,
    kFileReadFailed,
    kOutOfMemory,
    kBadModule,
    kNotS3M,
    kNoEffectChannels,
    kAlreadyPlaying,
    kNotPlaying,
    kConsoleFailed,
    kBadSyncValue,
    kErrorCount,
};
const char* errorMessage(int error);

void setDefaults();

// Finds a usable device and chooses it; false when there is none. Headless (virtual time):
// the wave writer when the host names a capture file, else "no sound". In a window: SDL audio
// output when a device opens.
bool detect();

// The set-up menus on the console (device, mixing rate, output mode). Each question defaults
// to the current setting (the device to what detection would choose, else "no sound"); at the
// end of input every remaining answer takes its default. False when input ended early.
bool configure();

void init();
void close();

struct Module;

// Loads an S3M module from a plain file on disk; it loops when it reaches its end.
int loadModule(const char* fileName, Module** module);
// This kit mixes music only: extraChannels (for sound effects) must be 0.
void playModule(Module* module, int extraChannels);
void stopModule(Module* module);
int freeModule(Module* module);

// The screen-synchronisation value: the display refresh rate in millihertz.
int syncValue();

// Calls the three callbacks (any may be null) once per display refresh, in order: before
// vertical retrace, at retrace, during retrace.
using TimerCallback = void (*)();
int startSyncTimer(int syncValue, TimerCallback beforeRetrace, TimerCallback atRetrace,
                   TimerCallback inRetrace);
int stopSyncTimer();

}  // namespace sound
