/*
 * Takes the peak from the VmPeak line of Linux's /proc/self/status; without that file or line the
 * result is -1.
 */
#include "support/address_space.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test {

long peakAddressSpaceKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmPeak:", 0) == 0) return std::atol(line.c_str() + 7);
    }
    return -1;
}

}  // namespace test
