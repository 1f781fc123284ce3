#pragma once
// Starting and stopping the host around the machine. pc::powerOn (host/power_on.h) reads the
// settings from the environment, calls powerOnWith and registers powerOff(stdout) with atexit.
// Tests run the whole headless machine without the environment or an exit:
//
//     pc::HostSettings settings;                 // headless, default card, no sinks
//     settings.framesDir = dir;                  // PNG per present
//     std::string error;
//     ASSERT_TRUE(pc::powerOnWith(settings, error)) << error;
//     ... drive the machine, call pc::framePresented() ...
//     pc::powerOff(nullptr);                     // closes the sinks; no text screen printed
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/settings.h"

namespace pc {

// Resets the machine for `settings` and attaches the host: the window (falling back to
// headless when none can be opened and the host was not chosen explicitly), scripted keys,
// PNG frames, the video capture. False with a one-line `error` when a setting cannot be met.
bool powerOnWith(const HostSettings& settings, std::string& error);

// The exit path: stops the refresh timer, finishes the capture, closes the window, and when the
// adapter is back in text mode after a graphics mode, writes the text screen to `textOut`
// (null: nowhere). False when a capture was started but could not be written. Does nothing
// (true) when the host is not running.
bool powerOff(std::FILE* textOut);

// Frames presented since the last powerOnWith.
uint64_t presentCount();

}  // namespace pc
