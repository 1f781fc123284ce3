#pragma once
// The web page around the machine (web/page.js): what the web host asks of it.
#include <cstdint>
#include <string>

#include "sound/output.h"

namespace pc {

// The page's URL parameter `name` ("" when absent).
std::string pageSetting(const char* name);
bool pageFlag(const char* name);  // whether the URL has parameter `name`

// Hands control to the browser for about `microseconds` (0: just long enough for it to handle
// its events and draw); the machine's code resumes where it stopped.
void pageSleep(uint32_t microseconds);

// What the page's report keeps of a present: the refresh it came in, the scene that made it, and
// what the program spent on it since the previous present, waits left out.
struct PresentNote {
    uint64_t refresh = 0;
    const char* scene = "";
    double workMs = 0;
};

// Shows a frame of `width` x `height` RGBA pixels on the canvas; null `rgba`: the picture sent
// last again.
void pageShowFrame(const uint8_t* rgba, int width, int height, const PresentNote& note);

// Replaces the canvas with the closing text screen (see textScreenHtml).
void pageShowText(const char* html);

// The digest of every presented picture at exit (picture_digest.h), in hex.
void pageNoteDigest(const char* hex, uint32_t frames);

// The kit's "SDL audio output" through the page's audio node (audio_output.cpp).
const sound::Output& pageAudioOutput();

}  // namespace pc
