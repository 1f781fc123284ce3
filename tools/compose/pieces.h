// The three modules of the demo, each a Score whose section plan follows its scenes.
#pragma once

#include "score.h"

// mod1: ambient build-up in D minor for the intro (logo, stars, shuttle, station, title).
Score composeIntro();
// mod2: driving techno in A minor for wormhole, tunnel, city, park and ball.
Score composeJourney();
// mod3: warm closing theme in F major for the hall and the credits.
Score composeClosing();
