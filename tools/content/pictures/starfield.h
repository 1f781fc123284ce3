#pragma once
// Stars for painted skies: one candidate star per grid cell, so the field is resolution
// independent and the same at both picture sizes.
#include "image.h"

namespace content {

// Brightness 0..1 of the star field at display point (x, y); `density` 0..1 keeps that share
// of the cells, `cell` is the grid size in display units.
float starField(float x, float y, float cell, float density, unsigned seed);

}  // namespace content
