#pragma once
// The wormhole and the tunnel, one scene on one tube mesh built in code: the dive into a
// funnel, the endless winding tube, its morph into a square corridor and the swaying flight to
// the corridor's end. Space ends it at the next frame, having freed everything it made.
struct Screen;

void wormholeScene(Screen& screen);
