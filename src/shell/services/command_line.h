#pragma once
// The program's switches: "-vesa" and "-soundconfig", exact and case-sensitive, repeatable.
#include "records/options.h"

// Clears both fields, then applies argv[1..argc-1] in turn. Anything else prints
// "Error: Unknown command line parameter" with the argument and ends the program with code 1.
void parseCommandLine(int argc, char** argv, Options& options);
