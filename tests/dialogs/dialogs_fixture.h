// dialogs_fixture.h - the dialogs layer's tests: the toolkit's machine with
// every dialog closed, and short ways to press, drag and type.
#pragma once
#include <string>
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogs/layer.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "machine/controls.h"
#include "tests/toolkit/fixture.h"

class DialogsTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        while (int Top = TopDialog()) CloseDialog(Top);
        PlayPointer({});
        PollDialogs(); // the left button up since the last test
        ClearDriverCalls();
    }
    // One pass with the pointer at (X, Y) and the buttons Mask.
    static int At(int X, int Y, uint16_t Mask) {
        PlayPointer({{uint16_t(X), uint16_t(Y), Mask}});
        return PollDialogs();
    }
    // A press at (X, Y) released at (ToX, ToY): what the release acted on.
    static int Click(int X, int Y, int ToX = -1, int ToY = -1) {
        At(X, Y, 1);
        if (ToX >= 0) At(ToX, ToY, 1);
        return At(ToX >= 0 ? ToX : X, ToX >= 0 ? ToY : Y, 0);
    }
    // Keys into the buffer, then passes until it is empty: the last non-zero
    // answer.
    static int Type(const std::string& Keys) {
        dialogkit::TestPushKeys(Keys);
        return Drain();
    }
    static int Drain() {
        int Last = 0;
        PlayPointer({});
        while (KeyPressed() && TopDialog() != 0)
            if (int Got = PollDialogs()) Last = Got;
        return Last;
    }
    static void Extended(uint8_t Scan) { dialogkit::TestPushExtendedKey(Scan); }
};
