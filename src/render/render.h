#pragma once
// The software renderer's entry points: a frame through a camera, and the one-off lighting bake.
struct Camera;
struct World;

// Transforms, projects and lights the camera's world, then draws the visible faces far to near
// into the camera's buffer. The buffer is not cleared first.
void render(Camera& camera);

// Lights every normal of the world once with everything transformed as seen from the world
// origin, and keeps the result as each normal's baked light.
void prelight(World& world);
