#pragma once
// The console keyboard through DOS, and the convention every scene follows once per frame.

// Nonzero when a key waits (DOS 0Bh).
int keyWaiting();
// The next key's character code 0..255 without echo (DOS 08h); a key without one comes as 0,
// then its scan code.
int readKey();

// Drains the keyboard: Escape calls quitDemo, Space asks the scene to end (true), every other
// key is dropped. Every waiting key is read, so an Escape after a Space still quits.
bool sceneKeys();
