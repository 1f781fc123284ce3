/*
 * Holds the latest scene name as a bare pointer, so the characters must outlive its use.
 */
#include "shell/services/scene_name.h"

namespace {

const char* gScene = "";

}  // namespace

void noteScene(const char* name) { gScene = name; }

const char* currentScene() { return gScene; }
