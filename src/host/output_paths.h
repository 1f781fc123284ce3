#pragma once
// The places a run writes to, checked with the other settings before the demo starts, so that
// a bad path is one refusal line rather than a failure halfway through the run.
#include <string>

namespace pc {

// Creates the frames folder if needed. False with a `bad VANTORIN_FRAMES=...` error when it
// cannot be created or written.
bool prepareFramesDir(const std::string& dir, std::string& error);

// A file the run will create or overwrite: not a folder, in a folder that can be written
// (`withTemporaries`: its own temporaries go beside it) and, when it exists, writable. A
// device is accepted only when `deviceAllowed`. False with a `bad NAME=...` error.
bool checkOutputFile(const char* name, const std::string& path, bool deviceAllowed, bool withTemporaries,
                     std::string& error);

}  // namespace pc
