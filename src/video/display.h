#pragma once
// The display: mode choice and setting, the back buffer, presenting it, the DAC upload and the
// return to text mode with the closing text screen.
#include "records/options.h"
#include "records/screen.h"

struct Palette;

// The program's one screen, zeroed until initDisplay fills it.
extern Screen screen;

// Sets a VESA mode of 640x480..800x600 (smallest area, first listed on ties) when asked for and
// available, else VGA 320x200, and fills `screen`. A failing mode set ends the program.
void initDisplay(const Options& options);
void clearScreen(Screen& screen);
// Copies the back buffer to video memory (window by window in VESA modes); no retrace wait.
void presentScreen(Screen& screen);
// Waits for the start of a vertical retrace, then writes the palette's entries (at most 256,
// 8-bit components as 6-bit) from DAC index 0 on.
void setPalette(Screen& screen, const Palette& palette);
// Text mode 3, the back buffer freed, "info.bin" on the text screen with the cursor on row 22.
void closeDisplay();
