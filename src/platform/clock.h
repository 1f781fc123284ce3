#pragma once
// The one time source of the virtual PC. In real time it follows the host's steady clock and a
// timer thread (or the main flow itself) delivers the refresh callback; in virtual time
// (headless) time only moves when the program polls, presents or waits, so a whole run is a
// pure function of its inputs.
#include <cstdint>

namespace pc {

constexpr int kRefreshRate = 70;        // display refreshes per second
constexpr int kSampleRate = 44100;      // virtual time is counted in samples at this rate
constexpr int kSamplesPerRefresh = kSampleRate / kRefreshRate;  // 630

bool virtualTime();

// Time since power-on, in samples at kSampleRate.
uint64_t now();

// Any read of changing machine state (a frame counter, a port, a DOS call) is a poll: in virtual
// time it costs a small quantum so that busy loops end; in real time it keeps the host alive
// (events pumped, a busy loop on a counter sleeps instead of spinning).
void poll();

// A long computation (a load) at a point where it may let time be served, as a DOS program's
// disk reads let the timer interrupt in. Only real time without a refresh thread does anything:
// the refreshes that came due run, and every few milliseconds the host's event loop gets a
// moment (HostHooks::sleep(0)), so that a browser keeps feeding its audio. Virtual time never
// moves here.
void yieldPoint();

// The refresh timer: `handler` runs once per display refresh, just before vertical retrace,
// from the timer thread (real time), at the main flow's polls and waits (real time on a machine
// without a refresh thread, see MachineConfig) or synchronously inside poll/present (virtual
// time).
using RefreshHandler = void (*)();
void startRefreshTimer(RefreshHandler handler);
void stopRefreshTimer();

// Virtual time only: `listener` runs once for every refresh that virtual time crosses, before the
// refresh handler, so that audio is rendered in step with the picture. Null removes it.
using RefreshListener = void (*)(uint64_t refreshIndex);
void setAudioClock(RefreshListener listener);

}  // namespace pc
