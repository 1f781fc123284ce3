#pragma once
// The clock's levers for the rest of the virtual PC.
#include <cstdint>

namespace pc {

// Blocks until `sample` (real time) or moves virtual time there, running the refreshes crossed.
void waitUntil(uint64_t sample);

// Virtual time only: moves the clock forward by `samples`.
void advanceClock(uint64_t samples);

// Refreshes one present costs in virtual time.
int presentCost();

// Real time: a present within the same refresh as the previous one waits for the next refresh.
void paceWindowPresent();

// A present ends any busy loop: the next polls count afresh.
void notePresent();

// True on the thread that powered the machine on (the program's main flow).
bool onMainThread();

}  // namespace pc
