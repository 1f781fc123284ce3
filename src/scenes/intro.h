#pragma once
// The first scene: the group logo lit by drifting glow, the star field with the shuttle flight
// and its captions, the station flight, and the title picture.
#include <cstdint>

struct Screen;
struct World;
struct SceneNode;

void introScene(Screen& screen);

// The shuttle and station models under their nodes with their materials, the scene's light
// baked into them and then removed, so that nothing is lit per frame.
void buildIntroModels(World& world, SceneNode* shuttle, SceneNode* station);

// The captions of the shuttle flight, in seconds of the flight: each rises from `rise`, falls
// from `fall` and is gone at `end`.
struct CaptionWindow {
    const char* text;
    uint32_t rise;
    uint32_t fall;
    uint32_t end;
};
extern const CaptionWindow introCaptions[3];

// Brightness of a phase-3 caption `elapsed` frames into the flight: -1 while it is not shown
// (outside the open window riseStart .. end), else rising to 31 over the first second, held,
// and falling from fallStart. Times in frames.
int captionStrength(uint32_t elapsed, uint32_t riseStart, uint32_t fallStart, uint32_t end, uint32_t rate);

// Brightness of the title text `elapsed` frames into the title picture: 0 for the first 3/16 s,
// then 16 per second up to 31.
int titleStrength(uint32_t elapsed, uint32_t rate);
