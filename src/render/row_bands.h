#pragma once
// Where a frame's rows are cut into bands that fill side by side. Bands of equal height carry
// very unequal work (the horizon of a city holds most of its faces in a few rows), so the cuts
// follow an estimate of each row's cost from the faces' pixel boxes. The picture does not depend
// on the cuts.
#include <vector>

#include "render/depth_sort.h"

// Rows 0..height - 1 cut into `bands` runs, band b from row cut[b] to cut[b + 1] - 1 (cut has
// bands + 1 entries, cut[0] = 0, cut[bands] = height; a band may be empty). Each row costs a walk,
// the pixels its faces' boxes cover (at most its width: a pixel is drawn once), and per face drawn
// a set-up at its first row on screen and a span on every row its box covers. The faces are the
// batches' entries that have a fill.
void cutRows(const FaceBatch* batches, int count, int width, int height, int bands, std::vector<int>& cut);
