#pragma once
// The places a run writes to, checked with the other settings before the demo starts, so that
// a bad path is one refusal line rather than a failure halfway through the run.
#include <string>

namespace pc {

// Creates the frames folder if needed. False with a `bad VANTORIN_FRAMES=...` error when it
// cannot be created or written.
bool prepareFramesDir(const std::string& dir, std::string& error);

// What a file the run writes may be.
enum class OutputFile {
    orDevice,         // a new or existing file, or a device such as /dev/null (the WAV)
    withTemporaries,  // a new or regular file whose temporaries go beside it (the capture)
};

// A file the run will create or overwrite: not a folder, writable when it exists, in a folder
// that can be written when it is new or has temporaries. False with a `bad NAME=...` error.
bool checkOutputFile(const char* name, const std::string& path, OutputFile kind, std::string& error);

}  // namespace pc
