#pragma once
// Ending a run from outside the main flow: a signal (SIGINT, SIGTERM) or an output that could
// not be written on the mixing thread. The request is noted at once; the main flow ends the
// program at its next poll, through exit, so that the exit handlers finish the outputs.
namespace pc {

// From the start of the refresh timer on the run has outputs to finish (the WAV, the capture,
// the text screen); before that a request is not taken: there is nothing to finish, and the
// main flow may sit in a console read that no poll interrupts.
void armStopRequests();

// Notes that the program should end with `exitCode` (nonzero); false, noting nothing, before
// armStopRequests. The first request wins. Async-signal-safe; callable from any thread.
bool requestStop(int exitCode);

// The code of the first request, 0 while none came.
int requestedStop();

// Main flow: ends the program with the requested code when a request came.
void stopIfRequested();

}  // namespace pc
