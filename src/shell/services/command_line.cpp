/*
 * Sets the defaults, then looks each argument up in a keyword table whose entries change the
 * options.
 */
#include "shell/services/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Keyword {
    const char* text;
    void (*apply)(Options&);
};

// A new option needs only a line here; the lambdas capture nothing, so they convert to plain
// function pointers.
const Keyword kKeywords[] = {
    {"-vesa", [](Options& o) { o.videoRequest = Options::kVesaRequest; }},
    {"-soundconfig", [](Options& o) { o.soundConfig = 1; }},
};

}  // namespace

void parseCommandLine(int argc, char** argv, Options& options) {
    options.videoRequest = Options::kVgaRequest;
    options.soundConfig = 0;
    for (int i = 1; i < argc; i++) {
        const Keyword* match = nullptr;
        for (const Keyword& keyword : kKeywords) {
            if (std::strcmp(argv[i], keyword.text) == 0) {
                match = &keyword;
                break;
            }
        }
        // One unknown argument ends the program with status 1, which main reaches before sound and
        // display are started.
        if (!match) {
            std::printf("Error: Unknown command line parameter \"%s\"\n", argv[i]);
            std::exit(1);
        }
        match->apply(options);
    }
}
