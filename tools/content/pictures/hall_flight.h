#pragma once
// The camera flight through the party hall, about 45 s: from high over the back of the hall
// down into the middle aisle between the rows of monitors, up over the tables toward the
// stage and round past the speakers, settling where the big screen sits in the top-left part
// of the picture that it copies, so that it shows itself again and again, ever smaller.
#include <vector>

#include "path_author.h"

namespace content {

// The hall's y axis points down.
inline constexpr Point3 hallUp{0, -1, 0};

inline const std::vector<CameraPose> hallFlight = {
    {0, {575, 150, -1750}, {575, 380, 1200}},
    {5, {575, 300, -1500}, {575, 450, 0}},
    {10, {575, 470, -1150}, {700, 560, -700}, 0.05f},
    {15, {560, 500, -760}, {300, 570, -450}, -0.08f},
    {20, {590, 500, -380}, {880, 570, -100}, 0.08f},
    {25, {575, 380, 0}, {575, 380, 1200}},
    {30, {1300, 220, 250}, {575, 320, 1200}, -0.12f},
    {35, {1000, 260, 450}, {575, 310, 1200}, -0.05f},
    {40, {700, 380, 250}, {650, 420, 1200}},
    {45, {690, 400, 200}, {660, 450, 1200}},
};

}  // namespace content
