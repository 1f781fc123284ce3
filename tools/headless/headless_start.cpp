/*
 * Powers on the headless machine and then runs the program's start-up on it. Both overloads give
 * up before touching the archive if power-on fails. The one taking hooks installs them between the
 * two steps, so that the start-up itself already runs with them.
 */
#include "headless_start.h"

#include "gfx2d/font.h"
#include "host/session.h"
#include "music/music.h"
#include "shell/services/timing.h"
#include "video/display.h"

namespace {

void startProgram(const Options& options, PackArchive& archive) {
    archive.open("vantorin.dat");
    initSound(options);
    initDisplay(options);
    startFrameCounter();
    loadFont(screen);
}

}  // namespace

bool startHeadless(const pc::HostSettings& settings, const pc::HostHooks& hooks, const Options& options,
                   PackArchive& archive, std::string& error) {
    if (!pc::powerOnWith(settings, error)) return false;
    pc::setHostHooks(hooks);
    startProgram(options, archive);
    return true;
}

bool startHeadless(const pc::HostSettings& settings, const Options& options, PackArchive& archive,
                   std::string& error) {
    if (!pc::powerOnWith(settings, error)) return false;
    startProgram(options, archive);
    return true;
}
