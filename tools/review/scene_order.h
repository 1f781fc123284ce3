// The entry routine's order of scenes and the module each one starts (the previous module is
// stopped and freed first; the city runs the park and the ball), for the tools that replay the
// demo on the headless machine.
#pragma once

#include "scenes/city.h"
#include "scenes/end_screens.h"
#include "scenes/hall.h"
#include "scenes/intro.h"
#include "scenes/wormhole.h"

namespace review {

struct SceneStep {
    const char* name;
    void (*run)(Screen&);
    const char* module;  // null: the module playing goes on
};

inline constexpr SceneStep kSceneOrder[] = {
    {"intro", introScene, "mod1.s3m"}, {"wormhole", wormholeScene, "mod2.s3m"}, {"city", cityScene, nullptr},
    {"hall", hallScene, "mod3.s3m"},   {"end", endScreensScene, nullptr}};

}  // namespace review
