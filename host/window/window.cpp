// window.cpp - the window backend: the framebuffer in an SDL2 window,
// the host mouse and keyboard as the machine's input, the host's own keys
// (fullscreen, screenshot, paste).
//
// SDL2 is not linked: every call goes through the table of
// sdl_api.h, loaded the first time a display is asked for.
//
// Presentation happens inside the machine's polls: when the framebuffer has
// changed (VideoChangeCount) or the pointer's visibility has, at most once
// per display refresh. The renderer is SDL's software one, which keeps no
// per-thread graphics context: a poll may come from the machine's watchdog
// thread as well as from the program's own.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "dialogkit/exitcodes.h"
#include "dialogkit/machine.h"
#include "host/backend.h"
#include "host/convert.h"
#include "host/cursor.h"
#include "host/layout.h"
#include "host/window/keys.h"
#include "host/window/sdl_api.h"
#include "host/window/xdesktop.h"
#include "host/window/xerrors.h"
#include "machine/clock.h"
#include "machine/cp437.h"
#include "machine/settings.h"
#include "machine/video.h"

namespace dialogkit {
// ---- the host display ----
static int DisplayState = -1;           // -1 not probed yet, 0 none, 1 SDL video up on a display
static std::recursive_mutex WindowLock; // one poll or mode change at a time
// The connection to the display broke: SDL may not be called again.
static bool DisplayLost = false;

// ---- the window ----
static SDL_Window* Window = nullptr;
static SDL_Renderer* Renderer = nullptr;
static SDL_Texture* Texture = nullptr;
static SDL_PixelFormat* TextureFormat = nullptr;
static SDL_Cursor* Arrow = nullptr;
static int ArrowScale = 0; // the scale Arrow was drawn at
static WindowLayout Layout = LayoutWindow(ScreenWidth, ScreenHeight, ScreenWidth, ScreenHeight);
static std::string Title;       // the program's name
static bool FitPending = false; // the scale is still to be fitted to the desktop
// Room the window manager needs around a window, for the title bar and
// borders, until the window is shown and its frame can be measured.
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
// The longest sleep of an idle poll: a host event ends it at once, so it only
// sets how often a program that waits for input wakes (five times a second).
constexpr int IdleWaitMs = 200;

// ---- input ----
static bool QuitAsked = false; // window closed or quit signal

// ---- display ----
// The X connection broke (found inside an SDL call): the run ends through
// the stop path with a code of its own, and SDL is not called again.
[[noreturn]] static void DisplayGone() {
    DisplayLost = true;
    std::fprintf(stderr, "dialogkit: the connection to the display was lost\n");
    ExitDisplayLost();
}

// An environment variable that is set and not empty.
static bool Named(const char* Variable) {
    const char* Value = std::getenv(Variable);
    return Value && *Value;
}

static bool WindowDisplayAvailable() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (DisplayState >= 0) return DisplayState == 1;
    DisplayState = 0;
    // Only the window systems the environment names are tried: probing for
    // Wayland without a Wayland display has its library print an error. With
    // none named there is no display, and SDL2 is not even loaded.
    if (!Named("SDL_VIDEODRIVER") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return false;
    // SDL2 is loaded only now, when a window could be used: a headless run
    // never pays for it. Without the library there is no display.
    if (!SdlLoad()) return false;
    if (!Named("SDL_VIDEODRIVER")) {
        std::string Drivers;
        for (int I = 0; I < Sdl.GetNumVideoDrivers(); I++) {
            const char* Name = Sdl.GetVideoDriver(I);
            const char* Needs = !Name                               ? nullptr
                                : std::strcmp(Name, "x11") == 0     ? "DISPLAY"
                                : std::strcmp(Name, "wayland") == 0 ? "WAYLAND_DISPLAY"
                                                                    : nullptr;
            if (!Needs || !Named(Needs)) continue;
            if (!Drivers.empty()) Drivers += ',';
            Drivers += Name;
        }
        if (Drivers.empty()) return false;
        Sdl.SetHint(SDL_HINT_VIDEODRIVER, Drivers.c_str());
    }
    // Before SDL starts, which keeps the handlers it finds to put back at
    // its quit.
    if (Named("DISPLAY")) WatchX11Errors(DisplayGone);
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
    const int Scale = std::clamp(Layout.Picture.W / ScreenWidth, 1, 3);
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
    int WindowW = 1, WindowH = 1, OutputW = 1, OutputH = 1;
    Sdl.GetWindowSize(Window, &WindowW, &WindowH);
    if (Sdl.GetRendererOutputSize(Renderer, &OutputW, &OutputH) != 0) {
        OutputW = WindowW;
        OutputH = WindowH;
    }
    Layout = LayoutWindow(WindowW, WindowH, OutputW, OutputH);
    UpdateArrow();
    Redraw = true;
}

// The scale asked for (DIALOGKIT_SCALE), else the largest, lowered to the
// largest whose window and frame fit the desktop's usable area.
static int DesktopScale(int FrameW, int FrameH) {
    const int Asked = Settings.Scale > 0 ? Settings.Scale : MaxScaleSetting;
    SDL_Rect Usable;
    int Display = Window ? Sdl.GetWindowDisplayIndex(Window) : 0;
    if (Display < 0) Display = 0;
    if (Sdl.GetDisplayUsableBounds(Display, &Usable) != 0) return Settings.Scale > 0 ? Asked : 1;
    return FitScale(Usable.w - FrameW, Usable.h - FrameH, Asked);
}

// Once the window is shown and its frame known: the scale that fits, the
// window resized to it once, and a DIALOGKIT_SCALE too large for the
// desktop named.
static void FitToDesktop() {
    FitPending = false;
    int Top = 0, Left = 0, Bottom = 0, Right = 0;
    if (Sdl.GetWindowBordersSize(Window, &Top, &Left, &Bottom, &Right) != 0)
        Top = Left = Bottom = Right = 0;
    const int Scale = DesktopScale(Left + Right, Top + Bottom);
    int W = 0, H = 0;
    Sdl.GetWindowSize(Window, &W, &H);
    if (W != ScreenWidth * Scale || H != ScreenHeight * Scale) {
        Sdl.SetWindowSize(Window, ScreenWidth * Scale, ScreenHeight * Scale);
        Sdl.SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    static bool Told = false;
    if (Settings.Scale > Scale && !Told) {
        std::fprintf(stderr, "DIALOGKIT_SCALE=%d does not fit the desktop: scale %d is used\n",
                     Settings.Scale, Scale);
        Told = true;
    }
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
    const PictureRect& P = Layout.Picture;
    const SDL_Rect Where{P.X, P.Y, P.W, P.H};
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
    int X = 0, Y = 0;
    WindowToScreen(Layout, WindowX, WindowY, X, Y);
    InputPointer(X, Y);
}

static void ButtonChange(uint8_t HostButton, bool Down) {
    const int Bit = HostButton == SDL_BUTTON_LEFT     ? 0
                    : HostButton == SDL_BUTTON_RIGHT  ? 1
                    : HostButton == SDL_BUTTON_MIDDLE ? 2
                                                      : -1;
    if (Bit >= 0) InputButton(Bit, Down);
}

// ---- keyboard ----
static void TypeKeys(const std::string& Keys) {
    for (char C : Keys) InputKey(static_cast<uint8_t>(C));
}

// The clipboard as typed keys (an empty string when it holds no text), in
// one paste: a recording gets the keys the type-ahead buffer took as `type`
// lines.
static void PasteClipboard() {
    char* Text = Sdl.GetClipboardText();
    if (!Text) return;
    const std::string Keys = PasteToKeys(Text);
    Sdl.free(Text);
    InputPaste(Keys);
}

// Whether the window can be made fullscreen: on X only a window manager
// does it (xdesktop.h); with none the window stays as it is, and the
// first try says why.
static bool FullscreenPossible() {
    const char* Driver = Sdl.GetCurrentVideoDriver();
    if (!Driver || std::strcmp(Driver, "x11") != 0 || X11HasFullscreen()) return true;
    static bool Told = false;
    if (!Told)
        std::fprintf(stderr, "dialogkit: no window manager here makes windows fullscreen: the "
                             "window keeps its size\n");
    Told = true;
    return false;
}

// Alt+Enter or F11: desktop fullscreen (the picture letterboxed at the
// largest integer scale) and back.
static void ToggleFullscreen() {
    const bool Full = (Sdl.GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!Full && !FullscreenPossible()) return;
    Sdl.SetWindowFullscreen(Window, Full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateLayout();
}

// A file of the current folder as a message names it: with the folder's
// full path (a program started by make run is in build/bin, not where the
// command was typed).
static std::string FullName(const std::string& Name) {
    char Folder[4096];
    if (!getcwd(Folder, sizeof Folder)) return EscapeSetting(Name);
    const std::string Path(Folder);
    return EscapeSetting(Path + (Path.ends_with('/') ? "" : "/") + Name);
}

// Ctrl+F5: the screen as PROGRAM-N.png in the current folder, N the first
// number not taken, the same picture as DIALOGKIT_SCREENSHOT writes.
static void SaveScreenshot() {
    for (int N = 1; N < 100000; N++) {
        const std::string Name = Title + "-" + std::to_string(N) + ".png";
        struct stat Info;
        if (lstat(Name.c_str(), &Info) == 0 || errno != ENOENT) continue;
        std::string Why;
        InputScreenSaved(Name.c_str()); // a recording takes its shot here too
        if (VideoWritePng(Name.c_str(), &Why))
            std::fprintf(stderr, "dialogkit: the screen is saved as %s\n", FullName(Name).c_str());
        else
            std::fprintf(stderr, "dialogkit: cannot write %s: %s\n", FullName(Name).c_str(),
                         Why.c_str());
        return;
    }
    std::fprintf(stderr, "dialogkit: no free name for a screenshot\n");
}

static void KeyDown(const SDL_KeyboardEvent& Key) {
    const KeyAction Action =
        MapKeyDown(Key.keysym.scancode, Key.keysym.sym, Key.keysym.mod, Key.repeat != 0);
    switch (Action.Meaning) {
    case KeyMeaning::Key:
        InputKey(Action.Code);
        break;
    case KeyMeaning::Extended:
        InputExtendedKey(Action.Code);
        break;
    case KeyMeaning::CtrlBreak:
        InputCtrlBreak();
        break;
    case KeyMeaning::Paste:
        PasteClipboard();
        break;
    case KeyMeaning::Fullscreen:
        if (Window) ToggleFullscreen();
        break;
    case KeyMeaning::Screenshot:
        if (Window) SaveScreenshot();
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
        if (FitPending) FitToDesktop();
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        UpdateRefresh();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        InputReleaseAll();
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
    if (DisplayState != 1 || DisplayLost) return;
    // Taking host events costs a few microseconds; a program polling flat
    // out takes them every PumpGapUs, which delays none noticeably.
    const uint64_t Start = WallMicroseconds();
    if (!MayWait && Start - LastPumpUs < PumpGapUs) {
        if (Window) Present(Start, false);
        return;
    }
    // Nothing has changed for a while: sleep until a host event comes, a
    // held-back frame is due, or IdleWaitMs have passed.
    if (MayWait) {
        int TimeoutMs = IdleWaitMs;
        if (Window) {
            const int64_t Due = PresentDueIn(Start);
            if (Due >= 0)
                TimeoutMs = static_cast<int>(std::min<int64_t>(TimeoutMs, (Due + 999) / 1000));
        }
        if (TimeoutMs > 0) Sdl.WaitEventTimeout(nullptr, TimeoutMs);
    }
    Sdl.PumpEvents();
    LastPumpUs = WallMicroseconds();
    SDL_Event Event;
    while (Sdl.PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        HandleEvent(Event);
    if (QuitAsked) {
        Lock.unlock();
        ExitHostClosed();
    }
    if (!Window) return;
    Present(WallMicroseconds(), false);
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

// The line the console reads, as typed so far, in the title: the screen's
// pixels stay the program's.
static void WindowConsoleLine(const char* Line) {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (!Window || DisplayLost) return;
    std::string Text = Title;
    if (Line) {
        Text += ": ";
        Text += Cp437TextToUtf8(Line);
        Text += '_';
    }
    Sdl.SetWindowTitle(Window, Text.c_str());
}

[[noreturn]] static void OpenFailed(const char* What) {
    std::fprintf(stderr, "dialogkit: cannot open the window: %s: %s\n", What, Sdl.GetError());
    DestroyWindow();
    MachineExit(1);
}

static void WindowOpen(const char* Name) {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (Window || DisplayLost) return;
    if (!WindowDisplayAvailable()) {
        const char* Why = SdlLoadError();
        std::fprintf(stderr, "dialogkit: cannot open the window: %s\n", *Why ? Why : "no display");
        MachineExit(1);
    }
    Title = Name;
    // The frame is not known before the window is shown: room for a title
    // bar is guessed, and the scale fitted again once it is shown.
    const int Scale = DesktopScale(0, TitleBarAllowance);
    Window =
        Sdl.CreateWindow(Name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * Scale,
                         ScreenHeight * Scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!Window) OpenFailed("window");
    Sdl.SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight);
    FitPending = true;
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
    TextureStale = Redraw = true;
    CursorShown = Sdl.ShowCursor(SDL_QUERY) == SDL_ENABLE;
    Present(WallMicroseconds(), true);
}

static void WindowClose() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    if (!Window || DisplayLost) return;
    Sdl.StopTextInput();
    DestroyWindow();
    FitPending = false;
}

static void WindowShutdown() {
    std::lock_guard<std::recursive_mutex> Lock(WindowLock);
    WindowClose();
    // With the connection gone, SDL's own teardown would only fail again.
    if (DisplayState == 1 && !DisplayLost) Sdl.Quit();
    DisplayState = -1;
}

static constinit const Backend WindowTable = {
    .Open = WindowOpen,
    .Close = WindowClose,
    .Poll = WindowPoll,
    .Shutdown = WindowShutdown,
    .ConsoleLine = WindowConsoleLine,
};

extern constinit const BackendEntry WindowBackendEntry = {
    .Name = "window",
    .Shows = true,
    .CanRun = WindowDisplayAvailable,
    .Open = []() -> const Backend& { return WindowTable; },
    .Watch = nullptr,
};

} // namespace dialogkit
