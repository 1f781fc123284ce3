#pragma once
// A name for the calling thread as tools that list a process's threads show it (top -H, /proc,
// perf), so that measurements can tell the program's threads apart. Names longer than 15
// characters are cut; where threads have no names this does nothing.
namespace pc {

void nameThisThread(const char* name);

}  // namespace pc
