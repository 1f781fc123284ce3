#pragma once
// The program's first call. Each host defines it: host/session.cpp for the window and the
// headless runner, web/web_host.cpp in the browser build, which links this folder's SDL-free
// pieces instead of the whole.
namespace pc {

// Starts the machine and its host from the environment (VANTORIN_HOST, VANTORIN_KEYS,
// VANTORIN_FRAMES, VANTORIN_FRAMES_EVERY, VANTORIN_CARD, VANTORIN_SPEED, VANTORIN_TIME,
// VANTORIN_WAV, VANTORIN_CAPTURE; see the README). A bad setting prints one line on standard
// error and ends the program with exit code 1. At exit the host closes its sinks and, when the
// adapter is in text mode, prints the text screen to the terminal. Tests start a headless
// machine without the environment: see host/session.h.
void powerOn();

}  // namespace pc
