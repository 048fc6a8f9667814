// window.cpp - the window backend: the framebuffer in an SDL2 window,
// the host mouse and keyboard as the machine's input, and the session
// recorder.
//
// SDL2 is not linked: every call goes through the table of
// sdl_api.h, loaded the first time a display is asked for.
//
// Presentation happens inside the machine's polls: when the framebuffer has
// changed (VideoChangeCount) or the pointer's visibility has, at most once
// per display refresh. The renderer is SDL's software one, which keeps no
// per-thread graphics context: a poll may come from the machine's watchdog
// thread as well as from the program's own.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "host/backend.h"
#include "host/convert.h"
#include "host/cursor.h"
#include "host/layout.h"
#include "host/window/keys.h"
#include "host/window/sdl_api.h"
#include "dialogkit/machine.h"
#include "machine/settings.h"
#include "machine/video.h"
#include "script/record.h"

namespace dialogkit {
// ---- the host display ----
static int DisplayState = -1;           // -1 not probed yet, 0 none, 1 SDL video up on a display
static std::recursive_mutex WindowLock; // one poll or mode change at a time

// ---- the window ----
static SDL_Window* Window = nullptr;
static SDL_Renderer* Renderer = nullptr;
static SDL_Texture* Texture = nullptr;
static SDL_PixelFormat* TextureFormat = nullptr;
static SDL_Cursor* Arrow = nullptr;
static int ArrowScale = 0;                                   // the scale Arrow was drawn at
static int WindowWidth = 1, WindowHeight = 1;                // window size in host units
static int OutputWidth = 1, OutputHeight = 1;                // the same in output pixels
static PictureRect Picture{0, 0, ScreenWidth, ScreenHeight}; // the screen's place in it
// Room the window manager needs above a window, for the title bar.
constexpr int TitleBarAllowance = 40;

// ---- presentation ----
static uint32_t PresentedChange = 0; // VideoChangeCount of the frame in the texture
static bool TextureStale = true;     // the framebuffer has to be converted again
static bool Redraw = true;           // the window has to be painted again
static bool CursorShown = true;      // the host cursor's visibility now
static uint64_t LastFrameUs = 0, LastCursorUs = 0;
static uint64_t FrameUs = 16667; // one display refresh

// ---- host events ----
static uint64_t LastPumpUs = 0;     // when host events were last taken
constexpr uint64_t PumpGapUs = 250; // at most this long between takes

// ---- input ----
static unsigned HeldButtons = 0;    // mouse buttons down, bit 0 left
static bool QuitAsked = false;      // window closed or quit signal
static uint64_t RecordOriginUs = 0; // when the recording started
static const char* RecordEnd = "the program ended";

// Microseconds on a steady clock.
static uint64_t NowUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The recording's time: real milliseconds since it started.
static uint64_t RecordMs() {
    return (NowUs() - RecordOriginUs) / 1000;
}

// ---- display ----
static bool WindowDisplayAvailable() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (DisplayState >= 0) return DisplayState == 1;
    DisplayState = 0;
    // SDL2 is loaded only now, when a window could be used: a headless run
    // never pays for it. Without the library there is no display.
    if (!SdlLoad()) return false;
    Sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Without a display SDL does not fail but falls back to an offscreen
    // driver: only a real window system counts.
    if (Sdl.Init(SDL_INIT_VIDEO) == 0) {
        const char* Driver = Sdl.GetCurrentVideoDriver();
        if (Driver && (std::strcmp(Driver, "x11") == 0 || std::strcmp(Driver, "wayland") == 0))
            DisplayState = 1;
        else
            Sdl.Quit();
    }
    return DisplayState == 1;
}

// ---- window layout ----
// The arrow at the scale the screen is shown at, as the host cursor.
static void UpdateArrow() {
    const int Scale = std::clamp(Picture.W / ScreenWidth, 1, 3);
    if (Scale == ArrowScale && Arrow) return;
    ArrowBits Bits;
    BuildArrowBits(Scale, Bits);
    SDL_Cursor* Made = Sdl.CreateCursor(Bits.Data, Bits.Mask, Bits.Width, Bits.Height, 0, 0);
    if (!Made) return; // the host's own cursor stays
    Sdl.SetCursor(Made);
    if (Arrow) Sdl.FreeCursor(Arrow);
    Arrow = Made;
    ArrowScale = Scale;
}

static void UpdateLayout() {
    Sdl.GetWindowSize(Window, &WindowWidth, &WindowHeight);
    if (Sdl.GetRendererOutputSize(Renderer, &OutputWidth, &OutputHeight) != 0) {
        OutputWidth = WindowWidth;
        OutputHeight = WindowHeight;
    }
    WindowWidth = std::max(WindowWidth, 1);
    WindowHeight = std::max(WindowHeight, 1);
    Picture = LetterboxPicture(OutputWidth, OutputHeight);
    UpdateArrow();
    Redraw = true;
}

// One display refresh of the display the window is on (60 Hz if unknown).
static void UpdateRefresh() {
    SDL_DisplayMode Mode;
    int Rate = 60;
    const int Display = Sdl.GetWindowDisplayIndex(Window);
    if (Display >= 0 && Sdl.GetCurrentDisplayMode(Display, &Mode) == 0 && Mode.refresh_rate > 0)
        Rate = std::clamp(Mode.refresh_rate, 24, 360);
    FrameUs = 1000000 / static_cast<uint64_t>(Rate);
}

// ---- presentation ----
static void ApplyCursor(bool Visible, uint64_t Now) {
    if (Visible != CursorShown) Sdl.ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE);
    CursorShown = Visible;
    LastCursorUs = Now;
}

// The framebuffer into the texture, in the texture's pixel format.
static void UploadFrame(uint32_t Change) {
    const auto& Palette = VideoPalette();
    uint32_t Colours[16];
    for (int I = 0; I < 16; I++)
        Colours[I] = Sdl.MapRGB(TextureFormat, Palette[I][0], Palette[I][1], Palette[I][2]);
    void* Pixels = nullptr;
    int Pitch = 0;
    if (Sdl.LockTexture(Texture, nullptr, &Pixels, &Pitch) == 0) {
        ConvertFrame(VideoFramebuffer(), ScreenWidth, ScreenHeight, static_cast<uint8_t*>(Pixels),
                     Pitch, Colours);
        Sdl.UnlockTexture(Texture);
    }
    PresentedChange = Change;
    TextureStale = false;
}

static void PaintWindow() {
    Sdl.SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    Sdl.RenderClear(Renderer);
    const SDL_Rect Where{Picture.X, Picture.Y, Picture.W, Picture.H};
    Sdl.RenderCopy(Renderer, Texture, nullptr, &Where);
    Sdl.RenderPresent(Renderer);
    Redraw = false;
}

// Shows what has changed, unless the last showing was less than one
// display refresh ago (Force: at once). The pointer's visibility goes with
// each frame; alone it changes at most once per refresh too.
static void Present(uint64_t Now, bool Force) {
    const uint32_t Change = VideoChangeCount();
    if (Change != PresentedChange) TextureStale = true;
    const bool Visible = InputPointerVisible();
    if (TextureStale || Redraw) {
        if (!Force && Now - LastFrameUs < FrameUs) return;
        if (TextureStale) UploadFrame(Change);
        PaintWindow();
        LastFrameUs = Now;
        ApplyCursor(Visible, Now);
    } else if (Visible != CursorShown && (Force || Now - LastCursorUs >= FrameUs)) {
        ApplyCursor(Visible, Now);
    }
}

// Microseconds until a held-back showing is due, or -1 when none waits.
static int64_t PresentDueIn(uint64_t Now) {
    uint64_t Due = 0;
    if (TextureStale || Redraw || VideoChangeCount() != PresentedChange)
        Due = LastFrameUs + FrameUs;
    else if (InputPointerVisible() != CursorShown)
        Due = LastCursorUs + FrameUs;
    else
        return -1;
    return Due > Now ? static_cast<int64_t>(Due - Now) : 0;
}

// ---- mouse ----
// A window position to the screen pixel under it, into the machine.
static void PointerAt(int WindowX, int WindowY) {
    const int Px = static_cast<int>(static_cast<int64_t>(WindowX) * OutputWidth / WindowWidth);
    const int Py = static_cast<int>(static_cast<int64_t>(WindowY) * OutputHeight / WindowHeight);
    int X = 0, Y = 0;
    OutputToScreen(Picture, Px, Py, X, Y);
    InputPointer(X, Y);
    RecordPointer(RecordMs(), X, Y);
}

static void ButtonChange(uint8_t HostButton, bool Down) {
    const int Bit = HostButton == SDL_BUTTON_LEFT     ? 0
                    : HostButton == SDL_BUTTON_RIGHT  ? 1
                    : HostButton == SDL_BUTTON_MIDDLE ? 2
                                                      : -1;
    if (Bit < 0) return;
    if (Down)
        HeldButtons |= 1u << Bit;
    else
        HeldButtons &= ~(1u << Bit);
    InputButton(Bit, Down);
    RecordButton(RecordMs(), Bit, Down);
}

// Focus lost: whatever is held reads as released.
static void ReleaseAll() {
    InputReleaseAll();
    for (int Bit = 0; Bit < 3; Bit++)
        if (HeldButtons & (1u << Bit)) RecordButton(RecordMs(), Bit, false);
    HeldButtons = 0;
}

// ---- keyboard ----
static void TypeKeys(const std::string& Keys) {
    for (char C : Keys) {
        InputKey(static_cast<uint8_t>(C));
        RecordKey(RecordMs(), static_cast<uint8_t>(C));
    }
}

// The clipboard as typed keys (an empty string when it holds no text).
static void PasteClipboard() {
    char* Text = Sdl.GetClipboardText();
    if (!Text) return;
    const std::string Keys = PasteToKeys(Text);
    Sdl.free(Text);
    for (char C : Keys) InputKey(static_cast<uint8_t>(C));
    RecordPaste(RecordMs(), Keys);
}

static void KeyDown(const SDL_KeyboardEvent& Key) {
    const KeyAction Action =
        MapKeyDown(Key.keysym.scancode, Key.keysym.sym, Key.keysym.mod, Key.repeat != 0);
    switch (Action.Meaning) {
    case KeyMeaning::Key:
        InputKey(Action.Code);
        RecordKey(RecordMs(), Action.Code);
        break;
    case KeyMeaning::Extended:
        InputExtendedKey(Action.Code);
        RecordExtendedKey(RecordMs(), Action.Code);
        break;
    case KeyMeaning::CtrlBreak:
        InputCtrlBreak();
        RecordCtrlBreak(RecordMs());
        break;
    case KeyMeaning::Paste:
        PasteClipboard();
        break;
    case KeyMeaning::None:
        break;
    }
}

// ---- host events ----
static void WindowEvent(const SDL_WindowEvent& Event) {
    switch (Event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        QuitAsked = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateLayout();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        Redraw = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        UpdateRefresh();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseAll();
        break;
    case SDL_WINDOWEVENT_ENTER: {
        // The pointer came in: take its place before it first moves.
        int X = 0, Y = 0;
        Sdl.GetMouseState(&X, &Y);
        PointerAt(X, Y);
        break;
    }
    default:
        break;
    }
}

static void HandleEvent(const SDL_Event& Event) {
    switch (Event.type) {
    case SDL_QUIT:
        QuitAsked = true;
        break;
    case SDL_WINDOWEVENT:
        if (Window) WindowEvent(Event.window);
        break;
    case SDL_MOUSEMOTION:
        if (Window) PointerAt(Event.motion.x, Event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!Window) break;
        PointerAt(Event.button.x, Event.button.y);
        ButtonChange(Event.button.button, Event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_KEYDOWN:
        KeyDown(Event.key);
        break;
    case SDL_TEXTINPUT:
        TypeKeys(TextToKeys(Event.text.text));
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        TextureStale = Redraw = true;
        break;
    default:
        break;
    }
}

static void WindowPoll(bool MayWait) {
    std::unique_lock<std::recursive_mutex> Lock(WindowLock);
    if (DisplayState != 1) return;
    // Taking host events costs a few microseconds; a program polling flat
    // out takes them every PumpGapUs, which delays none noticeably.
    const uint64_t Start = NowUs();
    if (!MayWait && Start - LastPumpUs < PumpGapUs) {
        if (Window) Present(Start, false);
        return;
    }
    // Nothing has changed for a while: sleep until a host event comes, a
    // held-back frame is due, or a short time-out has passed.
    if (MayWait) {
        int TimeoutMs = 10;
        if (Window) {
            const int64_t Due = PresentDueIn(Start);
            if (Due >= 0)
                TimeoutMs = static_cast<int>(std::min<int64_t>(TimeoutMs, (Due + 999) / 1000));
        }
        if (TimeoutMs > 0) Sdl.WaitEventTimeout(nullptr, TimeoutMs);
    }
    Sdl.PumpEvents();
    LastPumpUs = NowUs();
    SDL_Event Event;
    while (Sdl.PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        HandleEvent(Event);
    if (QuitAsked) {
        RecordEnd = "the window was closed";
        Lock.unlock();
        ExitHostClosed();
    }
    if (!Window) return;
    RecordTick(RecordMs());
    Present(NowUs(), false);
}

// ---- graphics mode on and off ----
static void DestroyWindow() {
    if (Texture) Sdl.DestroyTexture(Texture);
    if (Renderer) Sdl.DestroyRenderer(Renderer);
    if (Window) Sdl.DestroyWindow(Window);
    if (TextureFormat) Sdl.FreeFormat(TextureFormat);
    if (Arrow) Sdl.FreeCursor(Arrow);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
    TextureFormat = nullptr;
    Arrow = nullptr;
    ArrowScale = 0;
}

// The texture's format: the window's own when it has 32-bit pixels, so the
// copy to the window needs no conversion.
static uint32_t TexturePixelFormat() {
    const uint32_t Format = Sdl.GetWindowPixelFormat(Window);
    if (Format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(Format) &&
        SDL_PIXELTYPE(Format) == SDL_PIXELTYPE_PACKED32 && SDL_BYTESPERPIXEL(Format) == 4)
        return Format;
    return SDL_PIXELFORMAT_ARGB8888;
}

[[noreturn]] static void OpenFailed(const char* What) {
    std::fprintf(stderr, "dialogkit: cannot open the window: %s: %s\n", What, Sdl.GetError());
    DestroyWindow();
    MachineExit(1);
}

static void WindowOpen(const char* Title) {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (Window) return;
    if (!WindowDisplayAvailable()) {
        const char* Why = SdlLoadError();
        std::fprintf(stderr, "dialogkit: cannot open the window: %s\n", *Why ? Why : "no display");
        MachineExit(1);
    }
    int Scale = Settings.Scale;
    if (Scale <= 0) {
        SDL_Rect Usable;
        Scale = Sdl.GetDisplayUsableBounds(0, &Usable) == 0
                    ? FitScale(Usable.w, Usable.h - TitleBarAllowance, 2)
                    : 1;
    }
    Window = Sdl.CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth * Scale, ScreenHeight * Scale, SDL_WINDOW_RESIZABLE);
    if (!Window) OpenFailed("window");
    Sdl.SetWindowMinimumSize(Window, ScreenWidth / 4, ScreenHeight / 4);
    Renderer = Sdl.CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    if (!Renderer) OpenFailed("renderer");
    const uint32_t Format = TexturePixelFormat();
    Texture =
        Sdl.CreateTexture(Renderer, Format, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    TextureFormat = Sdl.AllocFormat(Format);
    if (!Texture || !TextureFormat) OpenFailed("texture");
    Sdl.SetTextureBlendMode(Texture, SDL_BLENDMODE_NONE);
    Sdl.SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
    UpdateLayout();
    UpdateRefresh();
    Sdl.StartTextInput();
    // The recording starts with the first window: the script's time 0.
    const char* RecordPath = Settings.Record.c_str();
    if (RecordPath && *RecordPath && !RecordActive()) {
        RecordOriginUs = NowUs();
        if (!RecordStart(RecordPath, Title))
            std::fprintf(stderr, "DIALOGKIT_RECORD: cannot write %s: %s\n", RecordPath,
                         std::strerror(errno));
    }
    HeldButtons = 0;
    TextureStale = Redraw = true;
    CursorShown = Sdl.ShowCursor(SDL_QUERY) == SDL_ENABLE;
    Present(NowUs(), true);
}

static void WindowClose() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (!Window) return;
    RecordTick(RecordMs());
    Sdl.StopTextInput();
    DestroyWindow();
}

static void WindowShutdown() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    WindowClose();
    if (RecordActive() && !RecordStop(RecordEnd))
        std::fprintf(stderr, "DIALOGKIT_RECORD: the recording could not be written completely\n");
    if (DisplayState == 1) Sdl.Quit();
    DisplayState = -1;
}

static const Backend WindowBackendRec{"window",   WindowDisplayAvailable, WindowOpen, WindowClose,
                                      WindowPoll, WindowShutdown};

const Backend* WindowBackend() {
    return &WindowBackendRec;
}

} // namespace dialogkit
