#pragma once
// Ending a run from outside the main flow: a signal (SIGINT, SIGTERM) or an output that could
// not be written on the mixing thread. The request is noted at once; the main flow ends the
// program at its next poll, through exit, so that the exit handlers finish the outputs.
namespace pc {

// Notes that the program should end with `exitCode` (nonzero). The first request wins.
// Async-signal-safe; callable from any thread.
void requestStop(int exitCode);

// The code of the first request, 0 while none came.
int requestedStop();

// Main flow: ends the program with the requested code when a request came.
void stopIfRequested();

}  // namespace pc
