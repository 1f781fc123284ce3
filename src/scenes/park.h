#pragma once
// The park: an episode inside the city. The camera flies "park1.pth" through a park whose pond
// carries the animated water and whose fountain throws a particle jet from vertex 186 of the
// mesh "fountain" for the first 30 s. Space ends the flight early; the ball scene runs after
// it in either case, then the park frees its world and returns.
struct Screen;

void parkScene(Screen& screen);

// The fountain's nozzle: the vertex of mesh "fountain" the jet rises from.
constexpr int kFountainNozzle = 186;
