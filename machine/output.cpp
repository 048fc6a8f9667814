// output.cpp - output files opened without blocking (output.h).
#include "machine/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dialogkit {
int OpenOutputFd(const char* Path) {
    const int Fd = open(Path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (Fd < 0) return -1;
    // Only the open must not wait: a pipe that has a reader is written as
    // any file, each write waiting for room.
    const int Flags = fcntl(Fd, F_GETFL);
    if (Flags == -1 || fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) == -1) {
        const int Error = errno;
        close(Fd);
        errno = Error;
        return -1;
    }
    return Fd;
}

std::FILE* OpenOutput(const char* Path) {
    const int Fd = OpenOutputFd(Path);
    if (Fd < 0) return nullptr;
    std::FILE* File = fdopen(Fd, "w");
    if (File == nullptr) {
        const int Error = errno;
        close(Fd);
        errno = Error;
    }
    return File;
}

} // namespace dialogkit
