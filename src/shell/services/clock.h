#pragma once
// Hundredths of a second from the DOS time of day; the water, the fountain and the ball run on
// it. In a namespace because the C library owns ::clock.

namespace demo {

// ((hours x 60 + minutes) x 60 + seconds) x 100 + hundredths, plus one day's worth once the
// time of day has passed midnight since the first call.
int clock();

}  // namespace demo
