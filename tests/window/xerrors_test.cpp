// xerrors_test.cpp - which X request errors a window run lives through.
#include <gtest/gtest.h>
// After the test framework: X.h names constants such as None.
#include <X11/X.h>
#include <X11/Xproto.h>

#include "host/window/xerrors.h"

using namespace dialogkit;

namespace {

TEST(X11Errors, OnlyAWakeUpToAWindowThatIsGoneIsHarmless) {
    EXPECT_TRUE(IsHarmlessX11Error(BadWindow, X_SendEvent));
    EXPECT_FALSE(IsHarmlessX11Error(BadWindow, X_MapWindow));
    EXPECT_FALSE(IsHarmlessX11Error(BadValue, X_SendEvent));
    EXPECT_FALSE(IsHarmlessX11Error(BadAlloc, X_PutImage));
}

} // namespace
