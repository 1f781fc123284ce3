#pragma once
// The name of the part of the sequence now running. Whoever starts a scene names it first, so
// that a report can break a run down by scene; nothing in the demo depends on it.

void noteScene(const char* name);

// The last name noted, "" before the first.
const char* currentScene();
