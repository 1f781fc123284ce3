#pragma once
// The web page around the machine (web/page.js): what the web host asks of it.
#include <cstdint>

#include "sound/output.h"

namespace pc {

// Hands control to the browser for about `microseconds` (0: just long enough for it to handle
// its events and draw); the machine's code resumes where it stopped.
void pageSleep(uint32_t microseconds);

// Shows a frame of `width` x `height` RGBA pixels on the canvas; `workMs` is what the program
// spent on it since the previous frame, waits left out.
void pageShowFrame(const uint8_t* rgba, int width, int height, double workMs);

// Replaces the canvas with the closing text screen (see textScreenHtml).
void pageShowText(const char* html);

// The kit's "SDL audio output" through the page's audio node (audio_output.cpp).
const sound::Output& pageAudioOutput();

}  // namespace pc
