#pragma once
// A loaded music module: libopenmpt's player for one S3M file.
#include <libopenmpt/libopenmpt.h>

#include "sound/kit.h"

namespace sound {

struct Module {
    openmpt_module* player = nullptr;
};

// Reads and decodes an S3M file, set to loop forever; kOk and a new Module, or an error code.
// Prints nothing.
int openModuleFile(const char* fileName, Module** module);

// Destroys the player and the record; the module must not be playing.
void destroyModule(Module* module);

}  // namespace sound
