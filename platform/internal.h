// internal.h - state and helpers the machine's own files share. Internal to
// platform/: the system's code never includes it.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/backend.h"

// ---- the machine lock ----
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

// ---- where input comes from ----
enum class InputMode {
    Memory, // in-process (no MachineStart): keys only from the buffer
    Stdin,  // headless without script: keys from standard input
    Script, // the input script drives mouse and keyboard
    Window  // the window backend feeds host events
};
extern InputMode MachineInput;

// ---- the run ----
extern const Backend* ActiveBackend;       // never null; headless by default
extern bool UseWindow;                     // the window backend was chosen
extern std::string ProgramTitle;           // the window's title
extern std::atomic<uint32_t> MachineCalls; // machine entries so far (watchdog)
extern std::atomic<int> PendingExit;       // -1, or a code another thread asks for
extern std::atomic<bool> WaitingForHost;   // main thread blocked on host input

// The run's input has ended: screenshot if asked, "input ended" on standard
// error, exit 3.
[[noreturn]] void InputEnded();

// ---- the interrupt vectors (intr.cpp) ----
// Every vector empty but 33h, where the virtual mouse driver sits.
void IntVecReset();

// ---- the headless backend (headless.cpp) ----
extern const Backend HeadlessBackendRec;

// ---- the mouse driver (mousedriver.cpp) ----
void MouseDriverInterrupt(struct Registers& Regs);
// A video-mode change: range to the whole screen of the new mode.
void MouseDriverModeChanged(bool Graphics);
// Back to the state before any reset (tests, machine start).
void MouseDriverPowerOn();
// Script input: takes effect at once, with no hold queue.
void MouseSetPointerNow(int X, int Y);
void MouseSetButtonNow(int Bit, bool Down);
// A key was read: a button state the program has read may make way.
void MouseDriverKeyRead();

// ---- the keyboard (keyboard.cpp) ----
// Puts a key into the type-ahead buffer; false (key dropped) when full.
bool KeyBufferPut(uint8_t Code);
bool KeyBufferPutExtended(uint8_t Scan);
void KeyBufferClear();
extern std::atomic<bool> CtrlBreakPending;
// Switches the terminal to key-at-a-time reads and back.
void ConsoleRawMode(bool On);
// Ends the console's current line, if one is open (before an error message).
void ConsoleNewLineIfNeeded();

// ---- the heap (heap.cpp) ----
void HeapReset(std::size_t Bytes);

// ---- the video mode (videomode.cpp) ----
void VideoModeReset();

// ---- the virtual clock and the script player (player.cpp) ----
uint64_t ClockNow();
// Every mouse-driver call: applies what is due, then 1 ms passes. Ends the
// run when the input is used up and one more second has gone by.
void ClockMouseCall();
// A key read found the buffer empty: brings the next input. False when the
// input has ended.
bool ClockAwaitKey();
// Graphics mode came on: the script's time 0 (if it has not started yet).
void ClockStart();
void ClockReset();
// A key was read: standard input's wait for more starts again.
void ClockKeyRead();
