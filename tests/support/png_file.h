#pragma once
// Reading PNG files back in tests, as 8-bit RGB.
#include <string>

#include "platform/machine.h"

namespace test {

// False when the file is missing or not a PNG libpng can read.
bool readPng(const std::string& path, pc::Picture& picture);

}  // namespace test
