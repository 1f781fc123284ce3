#pragma once
// What the command line asks for; read by the sound start-up and the display start-up.
struct Options {
    int videoRequest = 0;  // 0 = VGA 320x200, 2 = try a VESA mode first
    int soundConfig = 0;   // 0 = detect the sound device, 1 = run the set-up menus
};
