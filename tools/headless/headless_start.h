#pragma once
// The program's start-up, in its order, for the tools that run the scenes on the headless machine.
#include <string>

#include "host/settings.h"
#include "pack/archive.h"
#include "platform/machine.h"
#include "records/options.h"

// Powers on with `settings`, installs `hooks`, opens "vantorin.dat" into `archive` (which the
// caller keeps for the run), sets up sound and display for `options`, starts the frame counter and
// loads the font. False with a one-line `error`, and nothing else done, when power-on fails.
bool startHeadless(const pc::HostSettings& settings, const pc::HostHooks& hooks, const Options& options,
                   PackArchive& archive, std::string& error);

// The same start-up with the host's own hooks left in place, so that the settings' sinks and
// observers (the capture, refreshObserver) see the run.
bool startHeadless(const pc::HostSettings& settings, const Options& options, PackArchive& archive,
                   std::string& error);
