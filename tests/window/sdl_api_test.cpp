// sdl_api_test.cpp - loading SDL2 at run time: all of its functions or
// none, and only by a plain library name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "host/window/sdl_api.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// How many pointers of the table are set.
int FilledPointers(const SdlApi& Api) {
    int Filled = 0;
#define COUNT_FILLED(Name) Filled += Api.Name != nullptr;
    SDL_API_FUNCTIONS(COUNT_FILLED)
#undef COUNT_FILLED
    return Filled;
}
constexpr int AllPointers = 0
#define COUNT_ALL(Name) +1
    SDL_API_FUNCTIONS(COUNT_ALL)
#undef COUNT_ALL
    ;

TEST(SdlLoadFrom, RefusesWhatCannotBeTheWholeLibrary) {
    struct Case {
        const char* What;
        const char* Name;
        const char* ErrorHas;
    } const Cases[] = {
        {"no such library", "libdialogkit-none.so.0", "libdialogkit-none.so.0"},
        {"a library without SDL's functions", "libc.so.6", "has no SDL_"},
        {"a path in the current directory", "./libSDL2-2.0.so.0", "not a library name"},
        {"an absolute path", "/usr/lib/libSDL2-2.0.so.0", "not a library name"},
        {"an empty name", "", "not a library name"},
    };
    for (const Case& C : Cases) {
        SdlApi Api;
        // A table filled before must come back empty, not half overwritten.
        Api.GetError = [] { return "stale"; };
        std::string Error;
        EXPECT_FALSE(SdlLoadFrom(C.Name, Api, Error)) << C.What;
        EXPECT_EQ(FilledPointers(Api), 0) << C.What;
        EXPECT_NE(Error.find(C.ErrorHas), std::string::npos) << C.What << ": " << Error;
    }
}

TEST(SdlLoadFrom, TheSystemLibraryFillsEveryFunction) {
    void* Present = dlopen(SdlLibraryName, RTLD_LAZY);
    if (!Present) GTEST_SKIP() << SdlLibraryName << " is not installed";
    dlclose(Present);
    SdlApi Api;
    std::string Error = "untouched";
    ASSERT_TRUE(SdlLoadFrom(SdlLibraryName, Api, Error)) << Error;
    EXPECT_TRUE(Error.empty());
    EXPECT_EQ(FilledPointers(Api), AllPointers);
    // The pointers are SDL's own: a call that needs no set-up answers.
    EXPECT_EQ(Api.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest"), SDL_TRUE);
    EXPECT_NE(Api.GetError(), nullptr);
}

} // namespace
