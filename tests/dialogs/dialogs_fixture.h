// dialogs_fixture.h - the dialogs layer's tests: the toolkit's machine with
// every dialog closed, and short ways to press, drag and type.
#pragma once
#include <string>
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogs/layer.h"
#include "machine/controls.h"
#include "machine/testing.h"
#include "machine/video.h"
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
    // What RedrawDialogs paints: the scene drawn afresh, to compare a repaint
    // with. The program's own pixels on the desktop are lost in it.
    static std::vector<uint8_t> Redrawn() {
        const std::vector<uint8_t> Now = CaptureScreen();
        RedrawDialogs();
        std::vector<uint8_t> Fresh = CaptureScreen();
        std::copy(Now.begin(), Now.end(), dialogkit::VideoFramebuffer());
        return Fresh;
    }
    // The first pixel outside (X1, Y1)-(X2, Y2) that differs from Before,
    // as "X,Y"; empty when there is none.
    static std::string ChangedOutside(const std::vector<uint8_t>& Before, int X1, int Y1, int X2,
                                      int Y2) {
        const std::vector<uint8_t> Now = CaptureScreen();
        for (int Y = 0; Y < dialogkit::ScreenHeight; ++Y)
            for (int X = 0; X < dialogkit::ScreenWidth; ++X)
                if ((X < X1 || X > X2 || Y < Y1 || Y > Y2) &&
                    Now[size_t(Y * dialogkit::ScreenWidth + X)] !=
                        Before[size_t(Y * dialogkit::ScreenWidth + X)])
                    return std::to_string(X) + "," + std::to_string(Y);
        return "";
    }
};
