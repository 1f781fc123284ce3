#pragma once
// The city: a camera rig flies "city1.pth" over canals of animated water while a helicopter
// with a turning rotor and a car run their own paths; then the park episode (with the ball);
// then a second flight on "city2.pth" between fades from and to black. Space skips one step at
// a time: the first flight, the park's parts, the second flight.
#include <cstdint>

struct Matrix;
struct Path;
struct Screen;
struct SceneNode;

void cityScene(Screen& screen);

// The rotor's parts: child meshes of the helicopter whose names begin with this.
constexpr char kRotorPrefix[] = "CH_pr";
// Moves every mesh under `chopper` whose name begins with kRotorPrefix under `rotor`, scanning
// the children anew after each move until a whole scan moves nothing. Children that are not
// meshes stay where they are.
void gatherRotorParts(SceneNode& chopper, SceneNode& rotor);

// The car's local matrix at `t` seconds: turned about z toward the x and z differences of its
// path between t - 1 and t, at the path's translation for t with z fixed at 10.
void carPose(const Path& path, float t, Matrix& pose);

// One frame of the car, `elapsed` refreshes into the first flight: shown and placed from one
// second after its path starts until its path is over, then hidden for good.
void stepCar(const Path& path, SceneNode& car, uint32_t elapsed, int frameRate);

// One frame of the helicopter: while its path runs it is shown at the inverse of the path's
// matrix (it hangs under the camera rig) and its rotor turns by 10 radians per second; after
// the path it is hidden for good. A path without keys never shows it.
void stepChopper(const Path& path, SceneNode& chopper, SceneNode& rotor, uint32_t elapsed, int frameRate);
