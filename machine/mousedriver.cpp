// mousedriver.cpp - the virtual mouse driver behind interrupt 33h.
//
// Functions 0 (reset), 1 (show), 2 (hide), 3 (position and buttons),
// 7 and 8 (ranges), 10 (text pointer) and 15 (mickey ratio). Any other
// function returns with the registers unchanged.
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "dialogkit/intr.h"
#include "machine/port.h"
#include "machine/private/attach.h"
#include "machine/private/clock.h"
#include "machine/private/mousedriver.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {
// A button state is reported for at least this many position reads, so a
// press and release that came between two polls are both seen.
constexpr uint32_t HoldPolls = 128;
// A window's button state is also over once it has been read and shown this
// long in real time, so after a stretch without mouse reads (a text field
// taking keys) a click released long ago no longer reads as held.
constexpr auto HoldTime = std::chrono::milliseconds(100);
// Polls with nothing changing before the backend may wait for host events.
constexpr uint32_t IdleBeforeWait = 200;
// Button states that may wait behind the one being reported.
constexpr int MaxPendingButtons = 64;
// The number of buttons the driver reports at reset.
constexpr uint16_t DriverButtons = 3;

// ---- pointer visibility and the driver's settings ----
static int Counter = -1;                               // shown at 0, never above
static int MinX = 0, MaxX = 639, MinY = 0, MaxY = 199; // the range
static int PointerX = 320, PointerY = 100;             // always inside the range
static uint16_t TextPointer[3] = {0, 0x77FF, 0x7700};  // function 10: BX, CX, DX
static uint16_t RatioX = 8, RatioY = 16;               // function 15

// ---- buttons: the state being reported and the states still to come ----
static uint16_t ShownButtons = 0;                        // what function 3 answers
static uint32_t ShownPolls = HoldPolls;                  // reads that have seen it
static std::chrono::steady_clock::time_point ShownSince; // when it was first read
static uint16_t PendingButtons[MaxPendingButtons];
static int PendingCount = 0;
static uint16_t LatestButtons = 0; // the host's state: last of the queue

// ---- idle detection for the window backend ----
static uint32_t InputChanges = 0; // bumped by every input that changes something
static uint32_t SeenChanges = 0, SeenVideo = 0;
static uint32_t IdlePolls = 0;

// The whole screen of a video mode: 640 x 480 in graphics mode, the
// 640 x 200 virtual screen drivers use in 80 x 25 text mode.
static void WholeScreen(bool Graphics) {
    MinX = 0, MaxX = 639, MinY = 0;
    MaxY = Graphics ? 479 : 199;
}

static void ClampPointer() {
    PointerX = std::clamp(PointerX, MinX, MaxX);
    PointerY = std::clamp(PointerY, MinY, MaxY);
}

static void CentrePointer() {
    PointerX = (MinX + MaxX + 1) / 2;
    PointerY = (MinY + MaxY + 1) / 2;
}

void MouseDriverPowerOn() {
    Counter = -1;
    WholeScreen(false);
    CentrePointer();
    TextPointer[0] = 0, TextPointer[1] = 0x77FF, TextPointer[2] = 0x7700;
    RatioX = 8, RatioY = 16;
    ShownButtons = 0, ShownPolls = HoldPolls, PendingCount = 0, LatestButtons = 0;
    InputChanges = SeenChanges = SeenVideo = IdlePolls = 0;
}

void MouseDriverModeChanged(bool Graphics) {
    WholeScreen(Graphics);
    CentrePointer();
    InputChanges++;
}

// A range from two words taken as signed, smaller first as drivers do.
static void SetRange(uint16_t A, uint16_t B, int& Min, int& Max) {
    int Lo = static_cast<int16_t>(A), Hi = static_cast<int16_t>(B);
    if (Lo > Hi) std::swap(Lo, Hi);
    Min = Lo, Max = Hi;
    ClampPointer();
}

// Has the state being reported been seen long enough to make way?
static bool ShownLongEnough() {
    return ShownPolls >= HoldPolls || (ActiveInput().HoldsByRealTime && ShownPolls > 0 &&
                                       std::chrono::steady_clock::now() - ShownSince >= HoldTime);
}

// The button mask for one position read: the next queued state once the
// current one has been seen long enough.
static uint16_t ButtonsForRead() {
    if (PendingCount > 0 && ShownLongEnough()) {
        ShownButtons = PendingButtons[0];
        std::copy(PendingButtons + 1, PendingButtons + PendingCount, PendingButtons);
        PendingCount--;
        ShownPolls = 0;
    }
    // The time counts from the first read, not from the host event: a press
    // that came while the program was busy is still seen by a whole pass.
    if (ShownPolls == 0) ShownSince = std::chrono::steady_clock::now();
    if (ShownPolls < HoldPolls) ShownPolls++;
    return ShownButtons;
}

// Lets the backend take host events. It may wait for them once nothing has
// changed for a while: no input, no drawing and no button state queued. A
// change made during a poll counts at the next one.
static void PollBackend() {
    const uint32_t Video = VideoChangeCount();
    if (InputChanges == SeenChanges && Video == SeenVideo && PendingCount == 0) {
        if (IdlePolls < IdleBeforeWait && ++IdlePolls == IdleBeforeWait) TraceFlush();
    } else {
        IdlePolls = 0;
    }
    SeenChanges = InputChanges;
    SeenVideo = Video;
    DisplayPoll(IdlePolls >= IdleBeforeWait);
}

void MouseDriverInterrupt(Registers& Regs) {
    PollBackend();
    ClockMouseCall();
    switch (Regs.AX) {
    case 0x0000: // reset: hidden, centred, whole screen of the mode
        Counter = -1;
        WholeScreen(VideoGraphicsMode());
        CentrePointer();
        Regs.AX = 0xFFFF;
        Regs.BX = DriverButtons;
        break;
    case 0x0001: // show: the counter rises, never above 0
        if (Counter < 0) Counter++;
        break;
    case 0x0002: // hide
        if (Counter > INT16_MIN) Counter--;
        break;
    case 0x0003: // position and buttons
        Regs.BX = ButtonsForRead();
        Regs.CX = static_cast<uint16_t>(PointerX);
        Regs.DX = static_cast<uint16_t>(PointerY);
        break;
    case 0x0007:
        SetRange(Regs.CX, Regs.DX, MinX, MaxX);
        break;
    case 0x0008:
        SetRange(Regs.CX, Regs.DX, MinY, MaxY);
        break;
    case 0x000A:
        TextPointer[0] = Regs.BX, TextPointer[1] = Regs.CX, TextPointer[2] = Regs.DX;
        break;
    case 0x000F:
        RatioX = Regs.CX, RatioY = Regs.DX;
        break;
    default:
        break;
    }
}

// A key read: the program has moved on from whatever mouse state it has
// read, so that state may make way at the next read (a press that opened a
// text field edit is not read again after the edit, long released).
void MouseDriverKeyRead() {
    if (ShownPolls > 0) ShownPolls = HoldPolls;
}

// ---- what was taken in, to whoever watches ----
// The host's button state with button Bit down or up.
static uint16_t WithButton(int Bit, bool Down) {
    const uint16_t Mask = static_cast<uint16_t>(1u << Bit);
    return Down ? (LatestButtons | Mask) : static_cast<uint16_t>(LatestButtons & ~Mask);
}

static void WatchPointer(int OldX, int OldY) {
    const InputWatch* Watch = ActiveInputWatch();
    if (Watch && (PointerX != OldX || PointerY != OldY)) Watch->Pointer(PointerX, PointerY);
}

static void WatchButtons(uint16_t Old, uint16_t New) {
    const InputWatch* Watch = ActiveInputWatch();
    if (!Watch) return;
    for (int Bit = 0; Bit < 3; Bit++)
        if (((Old ^ New) >> Bit) & 1) Watch->Button(Bit, ((New >> Bit) & 1) != 0);
}

// ---- input from scripts: at once ----
void MouseSetPointerNow(int X, int Y) {
    const int OldX = PointerX, OldY = PointerY;
    PointerX = X, PointerY = Y;
    ClampPointer();
    InputChanges++;
    WatchPointer(OldX, OldY);
}

void MouseSetButtonNow(int Bit, bool Down) {
    const uint16_t Buttons = WithButton(Bit, Down);
    WatchButtons(LatestButtons, Buttons);
    MouseSetButtonsNow(Buttons);
}

// ---- input from a backend: through the hold queue ----
static void QueueButtons(uint16_t Mask) {
    if (Mask == LatestButtons) return;
    WatchButtons(LatestButtons, Mask);
    LatestButtons = Mask;
    InputChanges++;
    if (PendingCount == 0 && ShownLongEnough()) {
        ShownButtons = Mask;
        ShownPolls = 0;
    } else if (PendingCount < MaxPendingButtons) {
        PendingButtons[PendingCount++] = Mask;
    } else {
        // A full queue keeps the newest state in its last place.
        PendingButtons[PendingCount - 1] = Mask;
    }
}

void InputPointer(int X, int Y) {
    if (!ActiveInput().TakesHostEvents) return;
    const int OldX = PointerX, OldY = PointerY;
    PointerX = X, PointerY = Y;
    ClampPointer();
    if (PointerX != OldX || PointerY != OldY) InputChanges++;
    WatchPointer(OldX, OldY);
}

void InputButton(int Bit, bool Down) {
    if (!ActiveInput().TakesHostEvents || Bit < 0 || Bit > 2) return;
    QueueButtons(WithButton(Bit, Down));
}

void InputReleaseAll() {
    if (!ActiveInput().TakesHostEvents) return;
    QueueButtons(0);
}

bool InputPointerVisible() {
    return Counter >= 0;
}

// ---- what the driver holds, for tests ----
MouseDriverState MouseDriverSnapshot() {
    MouseDriverState S;
    S.Counter = Counter;
    S.MinX = MinX, S.MaxX = MaxX, S.MinY = MinY, S.MaxY = MaxY;
    S.X = PointerX, S.Y = PointerY;
    S.Buttons = ShownButtons;
    S.TextPointer[0] = TextPointer[0], S.TextPointer[1] = TextPointer[1];
    S.TextPointer[2] = TextPointer[2];
    S.RatioX = RatioX, S.RatioY = RatioY;
    return S;
}

void MouseSetButtonsNow(uint16_t Mask) {
    LatestButtons = ShownButtons = Mask;
    PendingCount = 0;
    ShownPolls = HoldPolls;
    InputChanges++;
}

} // namespace dialogkit
