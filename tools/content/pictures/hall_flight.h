#pragma once
// The camera flight through the party hall, about 45 s: from high over the back of the hall
// quickly down into the middle aisle between the rows of monitors, then round from the tables
// and up toward the stage, which it faces from 14.5 s on. In front of the stage it changes
// shot: close before the big screen (20 s), back and up over the front tables, where the truss
// frames the stage (25 s), down low by the stage edge, looking up past the speakers (31 s), in
// from the left (36 s), and then round to the right, where it settles with the big screen in
// the upper left part of the picture that it copies, so that it shows itself again and again,
// ever smaller. Throughout, the whole banner stays in the picture (at 16 s the camera already
// looks up at the stage's right half: looking away and down there made the banner swing in
// over the top-left corner at 17-20 s), and the camera stays between the two beams, which from
// outside them would cross the banner. Consecutive poses turn by less than 90 degrees about the
// vertical, as the path reader takes a step in the halved angle of more than half a turn the
// other way. The path smooths its keys: the camera comes short of their extremes.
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
    {25, {575, 60, -1300}, {575, 700, 900}},
    {31, {575, 650, 300}, {575, 286, 1200}, 0.05f},
    {36, {330, 330, 300}, {521, 204, 1200}, -0.06f},
    {40, {700, 380, 250}, {650, 340, 1200}},
    {45, {690, 400, 200}, {660, 350, 1200}},
};

}  // namespace content
