#pragma once
// The palette fade every scene uses: the picture palette scaled to a level and uploaded.
struct Palette;
struct Screen;

// `work` = `source` x level >> 8 (level 0 black .. 256 full), then uploaded with setPalette.
void fadePalette(Screen& screen, const Palette& source, int level, Palette& work);
