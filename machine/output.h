// output.h - opening the machine's output files (the trace, the screenshot,
// a script's shots, the recording) without ever waiting in open(): a named
// pipe that nobody reads is refused at once (ENXIO, "No such device or
// address") rather than hold the program where no stop signal reaches it.
#pragma once
#include <cstdio>

namespace dialogkit {
// Opens Path for writing (created with mode 0666 less the umask, emptied
// when it is a regular file), close-on-exec; writes to it then block as
// usual. -1 with errno set when it cannot be had.
int OpenOutputFd(const char* Path);
// The same as a stream ("w"); null with errno set.
std::FILE* OpenOutput(const char* Path);

} // namespace dialogkit
