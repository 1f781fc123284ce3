#pragma once
// The host that the virtual PC runs on: an SDL2 window in real time, or a headless runner in
// virtual time with scripted keys and capture sinks. Settings come from the environment
// (VANTORIN_HOST, VANTORIN_KEYS, VANTORIN_FRAMES, VANTORIN_FRAMES_EVERY, VANTORIN_CARD,
// VANTORIN_SPEED, VANTORIN_TIME, VANTORIN_WAV, VANTORIN_CAPTURE; see the README).
namespace pc {

// Starts the machine and its host from the environment. A bad setting prints one line on
// standard error and ends the program with exit code 1. At exit the host closes its sinks and,
// when the adapter is in text mode, prints the text screen to the terminal.
void powerOn();
// (Tests start a headless machine without the environment: see host/session.h.)

// Video memory holds a finished frame: the host shows or captures it. In virtual time this
// costs VANTORIN_SPEED refreshes; in a window it waits for the next refresh when the previous
// frame came within the current one.
void framePresented();

// The WAV file the sound kit's wave writer should write, or null: VANTORIN_WAV when set, else a
// temporary file beside VANTORIN_CAPTURE when that is set (the capture muxes it at exit). The
// kit finalises the file in an atexit handler registered after powerOn, so that it runs before
// the host's own exit handler reads it.
const char* audioCapturePath();

// The sound kit could not write to audioCapturePath() (`error` an errno value): says so in one
// line on standard error and ends the run with exit code 1 at the main flow's next poll. Any
// thread.
void audioCaptureFailed(int error);

}  // namespace pc
