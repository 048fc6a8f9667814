// run.h - the machine lock, taken by every entry, and the counters the
// watchdog and the signal waiter watch. Private to machine/ (run.cpp).
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

namespace dialogkit {
// One lock guards every machine entry (mouse-driver call, key read, line
// read, mode change, exit), so a second thread (watchdog, signals) can stop
// the program safely. It is recursive: a stop can come from inside an entry.
std::recursive_mutex& MachineMutex();

// Taken at the start of every machine entry: locks, notes the call for the
// watchdog and acts on a stop another thread has asked for.
class MachineEntry {
  public:
    MachineEntry();
    MachineEntry(const MachineEntry&) = delete;
    MachineEntry& operator=(const MachineEntry&) = delete;
    // Lets go of the lock around a blocking host wait, and takes it back.
    void Release() { Lock.unlock(); }
    void Retake();

  private:
    std::unique_lock<std::recursive_mutex> Lock;
};

extern std::atomic<uint32_t> MachineCalls; // machine entries so far (watchdog)
extern std::atomic<int> PendingExit;       // -1, or a code another thread asks for
extern std::atomic<bool> WaitingForHost;   // main thread blocked on host input

} // namespace dialogkit
