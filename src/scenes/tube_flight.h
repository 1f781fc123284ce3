#pragma once
// The flight through the tube, phase by phase: where the camera is at `elapsed` refreshes
// since the phase's start (its local matrix), and the rings the frame places ahead of it. No
// drawing, palettes or keys: the scene runs these once per frame.
#include <cstdint>

#include "engine/matrix.h"
#include "scenes/camera_sway.h"
#include "scenes/tube_rings.h"

// The dive into the funnel from z = -2100, rolling and swinging; the phase ends after the first
// frame whose translation z reaches 1000.
Matrix approachCamera(uint32_t elapsed, int frameRate);

// The endless winding tube (the first 15 s after the flash): rolling, pitching up and back
// down, with winding rings placed until the tube reaches 1950 units ahead.
Matrix endlessTubeStep(Mesh& tube, RingBuffer& rings, uint32_t elapsed, int frameRate);

// Weight of the square in a ring placed during the morph (elapsed counts on from the endless
// tube's start): 0 until 16 s, then a third more every whole second, 1 from 18 s.
float squareWeight(uint32_t elapsed, int frameRate);
// 15 s to 21 s: the same flight without pitch; each new ring blends towards the square.
Matrix morphStep(Mesh& tube, RingBuffer& rings, uint32_t elapsed, int frameRate);

// The corridor (elapsed from its own start): square rings until 18 s, the swaying camera.
Matrix corridorStep(Mesh& tube, RingBuffer& rings, CameraSway& sway, uint32_t elapsed, int frameRate);
