/*
 * Maps the kit's error codes to the text printed for them, with a fallback for numbers outside the
 * table.
 */
#include "sound/kit.h"

namespace sound {

const char* errorMessage(int error) {
    // The strings must keep the order of Error: code 4, kBadMixRate, picks "Mixing rate out of
    // range". One string too few would still compile and leave a null pointer at the end.
    static const char* const kMessages[kErrorCount] = {
        "OK",
        "Sound kit not initialized",
        "Sound kit already initialized",
        "No sound device selected",
        "Mixing rate out of range",
        "Invalid output mode",
        "Unable to open the sound device",
        "No file given for the wave writer (set VANTORIN_WAV)",
        "Unable to create the wave file",
        "Unable to write the wave file",
        "Unable to open file",
        "Unable to read file",
        "Out of memory",
        "Invalid module file",
        "Not an S3M module",
        "Sound effect channels are not supported",
        "A module is already playing",
        "Module is not playing",
        "Unable to read the console",
        "Invalid screen synchronization value",
    };
    return error >= 0 && error < kErrorCount ? kMessages[error] : "Unknown error";
}

}  // namespace sound
