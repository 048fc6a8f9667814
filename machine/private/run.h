// run.h - the machine lock, taken by every entry, and the counters the
// watch thread reads. Private to machine/ (run.cpp).
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

namespace dialogkit {
// One lock guards every machine entry (mouse-driver call, key read, line
// read, mode change, exit), so a second thread (watchdog, signals) can stop
// the program safely. It is recursive: a stop can come from inside an entry.
// It lives for the whole process (never destroyed by exit()).
std::recursive_mutex& MachineMutex();

// Whether the machine was started (MachineBegin, through RunProgram) or is
// driven in process by a unit test (machine/testing.h); with neither, the
// entries end the program with NotStartedLine (MachineCheckStarted,
// <dialogkit/machine.h>).
extern bool MachineStarted;
extern bool MachineInProcess;
extern const char* const NotStartedLine;
// "input ended": the line on standard error of a run whose input is used up
// (ExitInputEnded, and the watchdog's end of a program nothing can reach).
extern const char* const InputEndedLine;

// The thread that called RunProgram becomes the program's thread (MachineBegin).
void MachineNoteProgramThread();

// Taken at the start of every machine entry (on the program's thread only): locks, notes the call
// for the watchdog and acts on a stop another thread has made (on the main thread: the program ends
// here through exit()).
class MachineEntry {
  public:
    MachineEntry();
    ~MachineEntry();
    MachineEntry(const MachineEntry&) = delete;
    MachineEntry& operator=(const MachineEntry&) = delete;
    // Lets go of the lock around a blocking host wait, and takes it back.
    void Release();
    void Retake();

  private:
    bool Held = false;
};

// The machine lock for a thread of the machine's own (watchdog): taken
// without counting as a call of the program. A stop already made parks the
// thread for good (the main thread ends the process).
class MachineGuard {
  public:
    MachineGuard();
    ~MachineGuard();
    MachineGuard(const MachineGuard&) = delete;
    MachineGuard& operator=(const MachineGuard&) = delete;
};

// Tries to take the lock as MachineGuard does; false when another thread
// holds it.
bool MachineTryLock();
void MachineUnlock();

extern std::atomic<uint32_t> MachineCalls; // machine entries so far (watchdog)
extern std::atomic<bool> WaitingForHost;   // main thread blocked on host input

// Asks the main thread to stop with Code at its next machine call (woken
// from a wait on standard input); when it makes none within a second, the
// stop is made on this thread. For the machine's own threads; never returns.
[[noreturn]] void MachineRequestStop(int Code);

// The read end of a pipe that becomes readable when a stop is made, so a
// main thread waiting on standard input wakes up; -1 before MachineRun.
int StopWakeFd();
bool OpenStopWake(); // false (errno set) when no pipe can be had
} // namespace dialogkit
