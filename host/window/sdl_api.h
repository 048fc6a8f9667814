// sdl_api.h - the SDL2 functions the window backend calls, reached through a
// table filled at run time.
//
// The programs do not link SDL2: a headless run never loads it. The first
// time the window backend is asked for a display, SdlLoad opens the system's
// libSDL2-2.0.so.0 and looks up every function below; until then, and when
// that fails, the table stays empty and the backend reports no display.
// SDL2's headers still give each pointer its exact type.
#pragma once
#include <SDL.h>

#include <string>

namespace dialogkit {
// ---- every SDL function the backend calls, without its SDL_ prefix ----
#define SDL_API_FUNCTIONS(X)                                                                       \
    X(AllocFormat)                                                                                 \
    X(CreateCursor)                                                                                \
    X(CreateRenderer)                                                                              \
    X(CreateTexture)                                                                               \
    X(CreateWindow)                                                                                \
    X(DestroyRenderer)                                                                             \
    X(DestroyTexture)                                                                              \
    X(DestroyWindow)                                                                               \
    X(FreeCursor)                                                                                  \
    X(FreeFormat)                                                                                  \
    X(GetClipboardText)                                                                            \
    X(GetCurrentDisplayMode)                                                                       \
    X(GetCurrentVideoDriver)                                                                       \
    X(GetDisplayUsableBounds)                                                                      \
    X(GetError)                                                                                    \
    X(GetMouseState)                                                                               \
    X(GetNumVideoDrivers)                                                                          \
    X(GetRendererOutputSize)                                                                       \
    X(GetVideoDriver)                                                                              \
    X(GetWindowBordersSize)                                                                        \
    X(GetWindowDisplayIndex)                                                                       \
    X(GetWindowFlags)                                                                              \
    X(GetWindowPixelFormat)                                                                        \
    X(GetWindowSize)                                                                               \
    X(Init)                                                                                        \
    X(LockTexture)                                                                                 \
    X(MapRGB)                                                                                      \
    X(PeepEvents)                                                                                  \
    X(PumpEvents)                                                                                  \
    X(Quit)                                                                                        \
    X(RenderClear)                                                                                 \
    X(RenderCopy)                                                                                  \
    X(RenderPresent)                                                                               \
    X(SetCursor)                                                                                   \
    X(SetHint)                                                                                     \
    X(SetRenderDrawColor)                                                                          \
    X(SetTextureBlendMode)                                                                         \
    X(SetTextureScaleMode)                                                                         \
    X(SetWindowFullscreen)                                                                         \
    X(SetWindowMinimumSize)                                                                        \
    X(SetWindowPosition)                                                                           \
    X(SetWindowSize)                                                                               \
    X(SetWindowTitle)                                                                              \
    X(ShowCursor)                                                                                  \
    X(StartTextInput)                                                                              \
    X(StopTextInput)                                                                               \
    X(UnlockTexture)                                                                               \
    X(WaitEventTimeout)                                                                            \
    X(free)

// ---- the table: Sdl.CreateWindow(...) calls SDL_CreateWindow ----
struct SdlApi {
#define SDL_API_POINTER(Name) decltype(&SDL_##Name) Name = nullptr;
    SDL_API_FUNCTIONS(SDL_API_POINTER)
#undef SDL_API_POINTER
};
extern SdlApi Sdl;

// The library's soname, the only name it is ever loaded by. The dynamic
// linker finds it where it would find a linked library.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

// Loads SDL2 into Sdl on the first call; true when every function is there.
// A failure is final for the process; its reason is in SdlLoadError.
bool SdlLoad();
const char* SdlLoadError();

// Fills Api from the library called Name. False, with Api left empty and
// the reason in Error, when the library or any function is missing. (The
// backend loads only SdlLibraryName; other names are for the loader's tests.)
bool SdlLoadFrom(const char* Name, SdlApi& Api, std::string& Error);

} // namespace dialogkit
