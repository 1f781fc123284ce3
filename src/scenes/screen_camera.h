#pragma once
// The camera every scene flies: it draws into the back buffer, with the horizontal projection
// scale the screen's width and the vertical one that times the screen's aspect.
#include "engine/camera.h"
#include "records/screen.h"

inline Camera* newScreenCamera(World& world, SceneNode* parent, Screen& screen) {
    return new Camera(&world, nullptr, parent, screen.buffer, screen.width, screen.height, screen.width,
                      float(screen.width), float(screen.width) * screen.aspect);
}
