#pragma once
// What the command line asks for; read by the sound start-up and the display start-up.
struct Options {
    static constexpr int kVgaRequest = 0;   // VGA 320x200
    static constexpr int kVesaRequest = 2;  // try a VESA mode first

    int videoRequest = kVgaRequest;
    int soundConfig = 0;   // 0 = detect the sound device, 1 = run the set-up menus
};
