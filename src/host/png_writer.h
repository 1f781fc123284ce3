#pragma once
// PNG files of pictures: frames, screenshots.
#include <string>

#include "platform/machine.h"

namespace pc {

// False when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture);

}  // namespace pc
