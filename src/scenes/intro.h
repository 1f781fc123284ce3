#pragma once
// The first scene: the group logo lit by drifting glow, the star field with the shuttle flight
// and its captions, the station flight, and the title picture.
#include <cstdint>

struct Screen;

void introScene(Screen& screen);

// Brightness of a phase-3 caption `elapsed` frames into the flight: -1 while it is not shown
// (outside the open window riseStart .. end), else rising to 31 over the first second, held,
// and falling from fallStart. Times in frames.
int captionStrength(uint32_t elapsed, uint32_t riseStart, uint32_t fallStart, uint32_t end, uint32_t rate);

// Brightness of the title text `elapsed` frames into the title picture: 0 for the first 3/16 s,
// then 16 per second up to 31.
int titleStrength(uint32_t elapsed, uint32_t rate);
