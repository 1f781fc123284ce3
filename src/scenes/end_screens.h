#pragma once
// The last scene: the closing picture faded in and out, then the credits pages over a second
// picture. Space or Escape during the credits ends the program.
struct PackFile;
struct Screen;

void endScreensScene(Screen& screen);

// A page of credits holds at most this many lines.
constexpr int kCreditsLines = 6;
// One line as read: up to 78 characters, its line end and the terminator.
constexpr int kCreditsLineBytes = 79;

// Reads the next page from `file` into `lines`, returning how many lines it has. A line that
// is exactly "---" ends the page early and is not shown. At the end of the file the file is
// closed and `file` set to null, so that later pages stay empty.
int readCreditsPage(PackFile*& file, char (&lines)[kCreditsLines][kCreditsLineBytes]);
