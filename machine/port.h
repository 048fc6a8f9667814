// port.h - the machine's side of the host: the functions a presentation
// backend and an input source supply, and the calls through which they feed
// the machine. The start-up attaches one of each; the devices reach them only
// through these tables, never by name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogkit {
class MachineEntry;

// ---- what shows the screen: the functions every backend supplies ----
// (host/backend.h lists the backends, each with its name and whether it
// can run here.)
struct Backend {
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
    // The console's line read, as it goes: the code page 437 characters
    // typed so far, or null when the read has ended. May be null.
    void (*ConsoleLine)(const char* Line);
};

// ---- where keys and the mouse come from ----
struct InputSource {
    // Host events (pointer, buttons, keys fed in below) are taken while this
    // source is in use; a script ignores them.
    bool TakesHostEvents;
    // A button state that has been read and shown for a while in real time
    // may make way for the next one (a real mouse).
    bool HoldsByRealTime;
    // A key read found the type-ahead buffer empty: bring more keys, waiting
    // for them as long as it takes (Entry may be let go meanwhile). False:
    // the input has ended.
    bool (*AwaitKey)(MachineEntry& Entry);
    // A key check found the buffer empty: take keys already there, without
    // waiting. May be null.
    void (*PeekKeys)(MachineEntry& Entry);
    // Every mouse-driver call once time runs: before the virtual millisecond
    // passes (apply what is due; may end the run), and after it. May be null.
    void (*BeforeTick)();
    void (*AfterTick)();
};

// The machine's own sources: nothing but the type-ahead buffer (in-process
// runs and tests), standard input (headless, no script), and host events
// through the backend's polls (a window), the terminal while in text mode.
extern const InputSource MemoryInput;
extern const InputSource StdinInput;
extern const InputSource HostInput;

// ---- attaching (the start-up) ----
// Polls and mode changes go to Display. DisplayAvailable: graphics mode can
// be entered. DisplayShown: a host shows the screen, so a program spinning
// without machine calls is kept presented and closable rather than ended.
void MachineAttachDisplay(const Backend& Display, bool DisplayAvailable, bool DisplayShown);
void MachineUseInput(const InputSource& Source);
// The attached display's poll.
void DisplayPoll(bool MayWait);

// ---- an outside watch, in place of the watch thread ----
// A build without threads (the browser build) cannot run the spin watchdog
// and the signal waiter as threads of the program: its host watches from
// outside (the page, or node's main thread) and is told here what the
// watchdog reads natively. Attached before MachineRun, it replaces the
// threads.
struct OutsideWatch {
    void (*MachineCall)();  // every machine entry
    void (*VideoChanged)(); // a drawing operation changed the framebuffer
};
void MachineAttachWatch(const OutsideWatch& Watch);

// ---- host events, from a backend's poll ----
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
// Keys pasted in one go (a clipboard): each into the type-ahead buffer as
// InputKey puts it, reported to the watch as one paste.
void InputPaste(std::string_view Keys);
// Ctrl-Break, noted now and acted on at the next key read.
void InputCtrlBreak();
// The host saved the screen as the file Name (the window's Ctrl+F5): told
// to the watch, so a recording takes a `shot` there too.
void InputScreenSaved(const char* Name);
// Is the pointer shown (the driver's visibility counter at 0)?
bool InputPointerVisible();

// ---- what the machine took in, whatever brought it ----
// Keys that found room in the type-ahead buffer, Ctrl-Break, the pointer
// where the mouse driver placed it (clamped to its range) and button
// changes: from host events, a script or standard input alike. Input the
// machine ignored or dropped is not reported. A session recorder writes
// these, so its script replays what the program was given.
struct InputWatch {
    void (*Key)(uint8_t Code);
    void (*ExtendedKey)(uint8_t Scan);
    void (*CtrlBreak)();
    void (*Pointer)(int X, int Y);
    void (*Button)(int Bit, bool Down);
    // The keys of one paste that found room in the buffer (perhaps none),
    // reported here in place of one Key report each. May be null: each is
    // then reported as a Key.
    void (*Paste)(std::string_view Keys);
    // The host saved the screen as Name (its file name). May be null.
    void (*ScreenSaved)(const char* Name);
};
// Reports go to Watch from now on; null: to nobody.
void MachineWatchInput(const InputWatch* Watch);

// ---- input that takes effect at once, from a script ----
void MouseSetPointerNow(int X, int Y);
void MouseSetButtonNow(int Bit, bool Down);
// A key into the type-ahead buffer; false (key dropped) when it is full.
bool KeyBufferPut(uint8_t Code);
bool KeyBufferPutExtended(uint8_t Scan);

// ---- the ends an input source or a backend brings about ----
// The input has ended: screenshot if asked, "input ended" on standard
// error, exit 3.
[[noreturn]] void ExitInputEnded();
// A script command could not be carried out (a `press` found no control):
// Line on standard error, screenshot if asked, ExitCodeScriptFailed.
[[noreturn]] void ExitScriptFailed(const std::string& Line);
// The window was closed (the host ended the session): the program ends at
// once with exit code 255. Cause says so in a recording's last line.
[[noreturn]] void ExitHostClosed(const char* Cause = "the window was closed");
// The connection to the display broke: the program ends at once with
// ExitCodeDisplayLost (the backend has said so on standard error).
[[noreturn]] void ExitDisplayLost();
// Why the run ends, for a recording's last line, once its stop has begun:
// ExitHostClosed's cause, "the display was lost", else "the program ended".
const char* MachineEndCause();
// An output file (a `shot`, the recording) could not be written: the run
// goes on, and a normal end becomes exit code 4 (<dialogkit/exitcodes.h>).
void MachineOutputFailed();
// A stop another thread asked for is made now when this is the main thread
// (called from waits that hold no machine entry, such as a paced script).
void MachineHonourStop();

} // namespace dialogkit
