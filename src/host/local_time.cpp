/*
 * Reads the system clock once, so that the local hours, minutes and seconds and the fraction
 * belong to the same moment.
 */
#include "host/local_time.h"

#include <chrono>
#include <ctime>

namespace pc {

uint32_t localTimeOfDay() {
    auto t = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    // 13:05:09.870 gives 47109 seconds and 87 hundredths, so 4710987.
    return uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + millis / 10);
}

}  // namespace pc
