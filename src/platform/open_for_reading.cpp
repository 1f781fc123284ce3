#include "platform/open_for_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

std::FILE* openForReading(const char* path, struct stat& status) {
    // Without O_NONBLOCK the open of a FIFO blocks; regular files read as always with it.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    std::FILE* file = fstat(fd, &status) == 0 ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace pc
