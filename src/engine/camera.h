#pragma once
// A view into the world, rendering into an 8-bit buffer. Projection: screen x = width/2 +
// scaleX*x/z, y = height/2 + scaleY*y/z of a camera-space point.
#include <cstdint>

#include "engine/scene_node.h"

struct Camera : SceneNode {
    uint8_t* buffer;
    int width;
    int height;
    int pitch;          // bytes from one row of buffer to the next
    float scaleX;
    float scaleY;

    Camera(World* world, const char* name, SceneNode* parent, uint8_t* buffer, int width, int height,
           int pitch, float scaleX, float scaleY);
    ~Camera();
};
