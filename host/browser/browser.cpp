// browser.cpp - the browser backend: the screen goes to the page, the page's
// mouse and keys come back as the machine's input calls, and the program
// yields to the worker's event loop so that input can arrive at all.
//
// The program runs in a Web Worker (page) or a worker thread (node). The JS
// side of every call below is in library.js.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/cursor.h"
#include "machine/cp437.h"
#include "machine/keys.h"
#include "machine/video.h"

namespace dialogkit {
extern "C" {
// Is a page attached (a canvas to show the screen on)?
int dk_page_attached();
void dk_open(const char* Title, const char* Arrow, int Width, int Height);
void dk_close();
// A poll: whether the driver's pointer shows; the changed rows go out now
// when Force is set, else when a frame is due.
void dk_present(int PointerShown, int Force);
// The next input event: 0 when there is none; else its kind, with Args[0..1]
// and, for a key, its name in Name.
int dk_next_event(int32_t* Args, char* Name, int NameSize);
// Hands control to the worker's event loop for at most Ms milliseconds (0:
// just once round it); returns early when input arrives.
void dk_yield(int Ms, int Idle);
// The outside watch: a machine entry; a drawing operation that changed the
// rows Top to Bottom of the screen.
void dk_watch_call(int Graphics);
void dk_watch_video(const uint8_t* Pixels, const uint8_t* Palette, int Top, int Bottom,
                    int Graphics);
// The outside watch of a build whose memory is shared with the watching
// thread (node): where the watch's counts, the screen and its palette lie,
// told once before main.
void dk_watch_shared(const void* Counts, const uint8_t* Pixels, const uint8_t* Palette);
// A console line read begins (1) or ends (0): the page may bring up an
// on-screen keyboard for it.
void dk_console_line(int Reading);
// Writes the screen as a PNG file: 1 when it was written.
int dk_write_png(const char* Path, const uint8_t* Pixels, const uint8_t* Palette);
}

// The kinds of dk_next_event, as library.js numbers them.
enum EventKind : int {
    NoEvent = 0,
    PointerEvent = 1, // Args: X, Y in screen pixels
    ButtonEvent = 2,  // Args: bit, down
    ReleaseEvent = 3, // focus lost: everything held reads as released
    TextEvent = 4,    // Args[0]: a Unicode character the page typed
    KeyEvent = 5,     // Name: a named PC key (machine/keys.h: Enter, Up, F1, ...)
    CtrlEvent = 6,    // Args[0]: Ctrl+letter, 1 for A to 26 for Z
    BreakEvent = 7,   // Ctrl+Pause: Ctrl-Break
    StopEvent = 8,    // the page ends the session (its recording stopped)
    SavedEvent = 9,   // Name: the file the screenshot key saved the screen as
    PasteEvent = 10   // Name: pasted text in UTF-8 (a line break as CR), a piece at a time
};

// The longest name or piece of pasted text an event brings, NUL included.
constexpr int EventNameSize = 256;

// The program polls with no wait at all while busy; it still goes round the
// event loop this often so that input and the page's watch get through.
constexpr double YieldEveryMs = 8;
// Longest single wait while idle; input ends it at once.
constexpr int IdleWaitMs = 100;

static bool Shown = false;   // graphics mode on: the page shows the screen
static double LastYield = 0; // emscripten_get_now() at the last yield

// A named key through the one table of PC keys that scripts and the window
// use too; a name the table lacks types nothing.
static void TypeNamedKey(const char* Name) {
    const PcKeyInfo* Key = FindKeyByName(Name);
    if (Key == nullptr) return;
    if (Key->Extended)
        InputExtendedKey(Key->Code);
    else
        InputKey(Key->Code);
}

// Pasted text as the keys it types, in one paste, as a window's paste: the
// type-ahead buffer takes what fits, and a recording gets it as typed.
static void PasteText(std::string_view Text) {
    std::string Keys;
    std::size_t Pos = 0;
    uint32_t CodePoint = 0;
    while (Pos < Text.size()) {
        if (!DecodeUtf8(Text, Pos, CodePoint)) continue;
        if (CodePoint == '\r' || CodePoint == '\t') {
            Keys += static_cast<char>(CodePoint);
        } else {
            const int Code = TypedCharacterKey(CodePoint);
            if (Code > 0) Keys += static_cast<char>(Code);
        }
    }
    InputPaste(Keys);
}

static void TakeInput() {
    int32_t Args[2];
    char Name[EventNameSize];
    for (;;) {
        switch (dk_next_event(Args, Name, sizeof Name)) {
        case NoEvent:
            return;
        case PointerEvent:
            InputPointer(Args[0], Args[1]);
            break;
        case ButtonEvent:
            InputButton(Args[0], Args[1] != 0);
            break;
        case ReleaseEvent:
            InputReleaseAll();
            break;
        case TextEvent: {
            const int Code = TypedCharacterKey(static_cast<uint32_t>(Args[0]));
            if (Code > 0) InputKey(static_cast<uint8_t>(Code));
            break;
        }
        case KeyEvent:
            TypeNamedKey(Name);
            break;
        case CtrlEvent:
            if (Args[0] >= 1 && Args[0] <= 26) InputKey(static_cast<uint8_t>(Args[0]));
            break;
        case BreakEvent:
            InputCtrlBreak();
            break;
        case StopEvent: // as a closed window: a recording ends with it
            ExitHostClosed();
        case SavedEvent: // a recording takes its shot here, as in the window
            InputScreenSaved(Name);
            break;
        case PasteEvent:
            PasteText(Name);
            break;
        }
    }
}

// The screen's changes reach the host through the watch (every drawing
// operation, with the rows it changed); a poll tells it the pointer's state
// and gives it the moment to send what is due.
static void Present(bool Force = false) {
    if (Shown) dk_present(InputPointerVisible() ? 1 : 0, Force ? 1 : 0);
}

static bool BrowserDisplayAvailable() {
    return dk_page_attached() != 0;
}

static void BrowserOpen(const char* Title) {
    std::string Arrow;
    for (const char* Row : ArrowShape) Arrow += Row;
    dk_open(Title, Arrow.c_str(), ArrowWidth, ArrowHeight);
    Shown = true;
    Present(true);
}

static void BrowserClose() {
    Shown = false;
    dk_close();
}

static void BrowserPoll(bool MayWait) {
    TakeInput();
    Present();
    const double Now = emscripten_get_now();
    if (!MayWait && Now - LastYield < YieldEveryMs) return;
    // The machine stays consistent across the wait: nothing else runs in
    // this worker but the message handlers, which only queue input.
    dk_yield(MayWait ? IdleWaitMs : 0, MayWait ? 1 : 0);
    LastYield = emscripten_get_now();
    TakeInput();
    Present();
}

static void BrowserShutdown() {
    Present(true);
}

// Only the start and end of a read go to the page: the typed characters
// reach it as the console's echo.
static void BrowserConsoleLine(const char* Line) {
    static bool Reading = false;
    if (Reading == (Line != nullptr)) return;
    Reading = Line != nullptr;
    dk_console_line(Reading ? 1 : 0);
}

static constinit const Backend BrowserTable = {
    .Open = BrowserOpen,
    .Close = BrowserClose,
    .Poll = BrowserPoll,
    .Shutdown = BrowserShutdown,
    .ConsoleLine = BrowserConsoleLine,
};

// ---- the outside watch (machine/port.h) ----
#ifdef DIALOGKIT_SHARED_WATCH
// Node's build: the program's memory is shared with the thread that watches
// it (runner.js), which reads these counts while the program runs, and the
// screen and palette where they lie once it has stopped the program. A
// machine entry or a drawing operation is a count here: no call out of the
// program and no copy. Plain stores: only the program's thread writes them
// (volatile: they are read from outside it). The fields are laid out as
// watch-layout.js reads them.
struct SharedCounts {
    volatile uint32_t Calls;    // machine entries
    volatile uint32_t Video;    // drawing operations that changed the screen
    volatile uint32_t Graphics; // graphics mode is on
    volatile uint32_t Waiting;  // the host's: a read of standard input waits
};
static_assert(sizeof(SharedCounts) == 16);
static SharedCounts Counts;

static constinit const OutsideWatch BrowserWatch = {
    .MachineCall =
        [] {
            Counts.Graphics = VideoGraphicsMode() ? 1 : 0;
            Counts.Calls = Counts.Calls + 1;
        },
    .VideoChanged =
        [] {
            Counts.Graphics = VideoGraphicsMode() ? 1 : 0;
            Counts.Video = Counts.Video + 1;
        },
};

[[maybe_unused]] static const bool CountsTold =
    (dk_watch_shared(&Counts, VideoFramebuffer(), &VideoPalette()[0][0]), true);
#else
static void WatchVideo() {
    int Top = 0, Bottom = 0;
    if (VideoTakeChangedRows(Top, Bottom))
        dk_watch_video(VideoFramebuffer(), &VideoPalette()[0][0], Top, Bottom,
                       VideoGraphicsMode() ? 1 : 0);
}

static constinit const OutsideWatch BrowserWatch = {
    .MachineCall = [] { dk_watch_call(VideoGraphicsMode() ? 1 : 0); },
    .VideoChanged = WatchVideo,
};
#endif

// The page is the browser build's window, chosen where one is attached; the
// build has no threads, so the page watches the run from outside.
extern constinit const BackendEntry PageBackendEntry = {
    .Name = "window",
    .Shows = true,
    .CanRun = BrowserDisplayAvailable,
    .Open = []() -> const Backend& { return BrowserTable; },
    .Watch = &BrowserWatch,
};

// ---- screenshots ----
// The machine's screenshot call (machine/video.h), which the native build
// makes with zlib: here png.js lays out the file and the host deflates it.
bool VideoWritePng(const char* Path, std::string* Why) {
    if (Path != nullptr && *Path != '\0' &&
        dk_write_png(Path, VideoFramebuffer(), &VideoPalette()[0][0]) != 0)
        return true;
    if (Why) *Why = "the host could not write it";
    return false;
}

} // namespace dialogkit
