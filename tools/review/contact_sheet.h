#pragma once
// Frames laid out on one picture for review: each scaled to 320 pixels wide, in reading order,
// with its time written under it.
#include <vector>

#include "platform/machine.h"

namespace review {

struct Shot {
    pc::Picture picture;
    double seconds;  // from the start of its scene
};

pc::Picture contactSheet(const std::vector<Shot>& shots, int columns);

}  // namespace review
