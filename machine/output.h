// output.h - opening the machine's files (the trace, the screenshot, a
// script's shots, the recording, the script itself) without ever waiting
// in open(): a named pipe is opened at once, with or without a reader at
// its other end, so nothing holds the program where no stop signal
// reaches it. Writing to a pipe nobody reads is refused at once (ENXIO,
// "No such device or address"); reading one nobody writes finds its end.
#pragma once
#include <cstdio>

namespace dialogkit {
// Opens Path with Flags (O_RDONLY, or O_WRONLY with O_CREAT and the like;
// a new file gets mode 0666 less the umask), close-on-exec; reads and
// writes on it then wait as usual. -1 with errno set when it cannot be had.
int OpenWithoutWaiting(const char* Path, int Flags);
// Opens Path for writing (created, emptied when it is a regular file).
int OpenOutputFd(const char* Path);
// The same as a stream ("w"); null with errno set.
std::FILE* OpenOutput(const char* Path);

} // namespace dialogkit
