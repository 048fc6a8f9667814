// output.cpp - the machine's files opened without waiting (output.h).
#include "machine/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dialogkit {
int OpenWithoutWaiting(const char* Path, int Flags) {
    const int Fd = open(Path, Flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (Fd < 0) return -1;
    // Only the open must not wait: a pipe that has a reader (or a writer)
    // is written (or read) as any file, each call waiting its turn.
    const int Now = fcntl(Fd, F_GETFL);
    if (Now == -1 || fcntl(Fd, F_SETFL, Now & ~O_NONBLOCK) == -1) {
        const int Error = errno;
        close(Fd);
        errno = Error;
        return -1;
    }
    return Fd;
}

int OpenOutputFd(const char* Path) {
    return OpenWithoutWaiting(Path, O_WRONLY | O_CREAT | O_TRUNC);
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
