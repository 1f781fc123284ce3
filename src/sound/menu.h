#pragma once
// The set-up menus: three numbered questions on a text console (device, mixing rate, output
// mode). An empty answer keeps the default; at the end of input every remaining question
// keeps its default, so a run without a console goes on with the defaults.
#include <cstdio>

#include "sound/kit.h"

namespace sound {

enum class MenuEnd { answered, endOfInput, readError };

// Asks on `out`, reads from `in`, and stores the answers in `config`. `defaultDevice` is the
// device offered first.
MenuEnd runMenus(std::FILE* in, std::FILE* out, Config& config, int defaultDevice);

}  // namespace sound
