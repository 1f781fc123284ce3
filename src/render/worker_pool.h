#pragma once
// Work split over a few threads kept for the program's life: the meshes of a frame's geometry and
// the row bands of its filling. Jobs write data of their own, so they need no locks and the
// results do not depend on how many threads there are or in which order they finish.
#include <functional>

// Runs job(i) once for every i in 0..count - 1, spread over the pool and the calling thread;
// returns when all have finished. Not reentrant: one caller at a time.
void runJobs(int count, const std::function<void(int job)>& job);

// How many threads run a round's jobs, the caller included when it takes any (1 without threads).
int poolThreads();

// Paced by the display, a frame has a refresh to fill: rounds then go to as few helpers as keep
// them short, and the caller sleeps through them instead of taking jobs, so the process and the
// caller's thread (the window's) use less of the machine. Flat out (the default), every helper and
// the caller take jobs.
void setPoolPaced(bool paced);

// Whether rounds are paced (never without helpers).
bool poolPaced();

// The paced helper count after a span in which the caller waited for rounds `share` of its time,
// with `helpers` taking part of `available`: one more past the busiest share, one fewer when the
// others would stay well under it.
unsigned pacedHelpers(unsigned helpers, double share, unsigned available);
