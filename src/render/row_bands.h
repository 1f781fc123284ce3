#pragma once
// Filling split by bands of rows over a few threads kept for the program's life. Each band has
// rows of its own, so the bands need no locks and the picture does not depend on how many
// threads there are or in which order they finish.
#include <functional>

// Runs job(band) once for every band 0..bands - 1, spread over the pool and the calling thread;
// returns when all have finished. Not reentrant: one caller at a time.
void runBands(int bands, const std::function<void(int band)>& job);
