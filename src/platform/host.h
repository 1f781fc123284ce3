#pragma once
// The program's calls that reach the host (an SDL2 window in real time, a headless runner in
// virtual time with capture sinks, or the browser page): the machine answers them and hands on
// to the hooks and settings the host installed (machine.h). Starting a host is the host's own
// call, pc::powerOn (host/power_on.h).
namespace pc {

// Video memory holds a finished frame: the host shows or captures it. In virtual time this
// costs VANTORIN_SPEED refreshes; in a window it waits for the next refresh when the previous
// frame came within the current one.
void framePresented();

// The WAV file the sound kit's wave writer should write, or null: VANTORIN_WAV when set, else a
// temporary file beside VANTORIN_CAPTURE when that is set (the capture muxes it at exit). The
// kit finalises the file in an atexit handler registered after pc::powerOn, so that it runs before
// the host's own exit handler reads it.
const char* audioCapturePath();

// That file as the host opened it, or -1: the kit opens audioCapturePath() itself.
int audioCaptureFile();

// The sound kit could not write to audioCapturePath() (`error` an errno value): says so in one
// line on standard error and ends the run with exit code 1 at the main flow's next poll. Any
// thread.
void audioCaptureFailed(int error);

}  // namespace pc
