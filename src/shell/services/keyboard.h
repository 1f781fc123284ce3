#pragma once
// The console keyboard through DOS, and the two ways a scene polls it once per frame.

// Nonzero when a key waits (DOS 0Bh).
int keyWaiting();
// The next key's character code 0..255 without echo (DOS 08h); a key without one comes as 0,
// then its scan code.
int readKey();

// Reads the waiting keys until a Space, which asks the scene to end at once (true); the keys
// behind it stay waiting for the next scene's poll. Escape calls quitDemo; other keys are dropped.
bool sceneKeys();
// Reads every waiting key: Escape calls quitDemo, even behind a Space; a Space is remembered and
// reported once no key waits. For the steps whose end leads straight into another step of the
// same scene.
bool drainSceneKeys();
