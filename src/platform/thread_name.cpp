/*
 * Names the calling thread through pthreads on Linux.
 */
#include "platform/thread_name.h"

#if defined(__linux__)
#include <pthread.h>

#include <cstring>
#endif

namespace pc {

void nameThisThread(const char* name) {
#if defined(__linux__)
    char cut[16] = {};
    // Byte 15 stays zero as the terminator; pthread_setname_np rejects longer names instead of
    // cutting them.
    std::strncpy(cut, name, sizeof cut - 1);
    pthread_setname_np(pthread_self(), cut);
#else
    (void)name;
#endif
}

}  // namespace pc
