#pragma once
// The scenes in their order with their music modules: "mod1.s3m" for the intro, "mod2.s3m" from
// the wormhole through the city (which runs the park and the ball), "mod3.s3m" for the hall and
// the end screens, left playing for the exit path to close.
struct Screen;

void playSequence(Screen& screen);
