// backend.h - what every presentation backend supplies, and what the machine
// offers backends in return. Internal to platform/: the system's code never
// includes it.
//
// Backends: headless (framebuffer kept in memory; input from a script or
// standard input) and window (SDL2; real mouse and keyboard).
#pragma once
#include <cstdint>

// ---- the functions every backend supplies ----
struct Backend {
    const char* Name;
    // Can this backend show graphics at all (a display reachable)?
    bool (*DisplayAvailable)();
    // Graphics mode entered / left. Title is the program's name.
    void (*Open)(const char* Title);
    void (*Close)();
    // Called on every machine poll (mouse-driver call, key read, line read):
    // take host events into the machine's input state and present the screen
    // when it has changed. MayWait: the caller has been polling with nothing
    // changing, so the backend may block for host events for a short time.
    void (*Poll)(bool MayWait);
    // Process end: release host resources.
    void (*Shutdown)();
};

const Backend& HeadlessBackend();
// Null when the build has no SDL2.
const Backend* WindowBackend();

// ---- what the machine offers backends ----
// Pointer position in screen pixels; the mouse driver clamps it to its range.
void InputPointer(int X, int Y);
// Button bit 0 left, 1 right, 2 middle. A press is never lost: the driver
// reports it for at least 128 polls even when the release came at once.
void InputButton(int Bit, bool Down);
// Focus lost: every held button and key reads as released.
void InputReleaseAll();
// One keystroke into the type-ahead buffer (extended keys: 0 then scan code).
void InputKey(uint8_t Code);
void InputExtendedKey(uint8_t Scan);
// Ctrl-Break, noted now and acted on at the next key read.
void InputCtrlBreak();
// The window was closed: the program ends at once with exit code 255.
[[noreturn]] void InputQuit();
// Is the pointer shown (the driver's visibility counter at 0)?
bool InputPointerVisible();

// ---- settings the window backend reads (checked at machine start) ----
// DIALOGKIT_SCALE, 1..8, or 0 when it is not set (the backend then picks).
int MachineScaleSetting();
// DIALOGKIT_RECORD: the path to write the session to as an input script, or
// an empty string when it is not set.
const char* MachineRecordPath();
