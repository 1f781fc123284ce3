#pragma once
// The camera flight through the party hall, about 45 s: from high over the back of the hall
// quickly down into the middle aisle between the rows of monitors, then round from the tables
// and up toward the stage, which it faces from 14.5 s on, then round in front of it for the
// second half, where the big screen is large enough to read at 320x200, the beams stay beside
// the banner, not across it, and the whole banner stays in the picture from 14.5 s (at 16 s the
// camera already looks up at the stage's right half: looking away and down there made the
// banner swing in over the top-left corner at 17-20 s); it settles where the big screen sits
// in the upper left part of the picture that it copies, so that it shows itself again and
// again, ever smaller. Consecutive poses turn by less than 90 degrees about the vertical, as
// the path reader takes a step in the halved angle of more than half a turn the other way.
#include <vector>

#include "path_author.h"

namespace content {

// The hall's y axis points down.
inline constexpr Point3 hallUp{0, -1, 0};

inline const std::vector<CameraPose> hallFlight = {
    {0, {575, 150, -1750}, {575, 380, 1200}},
    {4, {575, 300, -1300}, {575, 450, 0}},
    {8, {575, 470, -800}, {700, 560, -400}, 0.05f},
    {12, {560, 500, -380}, {300, 570, -100}, -0.08f},
    {16, {590, 480, -20}, {680, 430, 350}, 0.08f},
    {20, {575, 360, 250}, {575, 280, 1200}},
    {25, {880, 260, 400}, {625, 240, 1200}, -0.1f},
    {30, {860, 300, 470}, {640, 235, 1200}, -0.05f},
    {35, {430, 320, 420}, {545, 245, 1200}, 0.06f},
    {40, {700, 380, 250}, {650, 340, 1200}},
    {45, {690, 400, 200}, {660, 350, 1200}},
};

}  // namespace content
