// error_program.cpp - makes one graphics call named on the command line,
// with graphics mode never entered (or entered and left again with
// "after-close DRIVERDIR"), so the failure rule can be seen from outside.
#include <cstdio>
#include <cstring>

#include "dialogkit/graph.h"
#include "dialogkit/machine.h"
#include "dialogkit/program.h"

// The exit code tells the outcomes apart: 2 for a missing or unknown name, 3 when the start for
// after-close fails, 0 when the program ran to its end. The stop under test exits with 1, so none
// of these can pass for it.
int main(int argc, char** argv) {
    StartMachine("graph_error_program");
    GraphicsDefaults();
    if (argc < 2) return 2;
    const char* Call = argv[1];
    // Without a directory argument this is skipped, no name below matches, and the program returns
    // 2.
    if (std::strcmp(Call, "after-close") == 0 && argc >= 3) {
        int16_t Driver = DetectDriver, Mode = 0;
        InitGraph(Driver, Mode, argv[2]);
        if (GraphResult() != GraphOk) return 3;
        // Draws once while the mode is on, so the same call made again below differs only in that
        // CloseGraph has run.
        Line(0, 0, 1, 1);
        CloseGraph();
        Call = "Line";
    }
    if (std::strcmp(Call, "failed-init") == 0) {
        int16_t Driver = DetectDriver, Mode = 0;
        // InitGraph falls back to the current directory, so this fails only where that holds no
        // usable vga16.drv.
        InitGraph(Driver, Mode, "no-such-folder"); // prints nothing
        Call = "ClearViewPort";
    }
    // Left unfilled, as GetImage and PutImage are expected to end the program before they use it.
    uint8_t Buffer[64];
    if (!std::strcmp(Call, "ClearDevice"))
        ClearDevice();
    else if (!std::strcmp(Call, "ClearViewPort"))
        ClearViewPort();
    else if (!std::strcmp(Call, "SetColor"))
        SetColor(1);
    else if (!std::strcmp(Call, "SetFillStyle"))
        SetFillStyle(1, 1);
    else if (!std::strcmp(Call, "Line"))
        Line(0, 0, 5, 5);
    else if (!std::strcmp(Call, "Rectangle"))
        Rectangle(0, 0, 5, 5);
    else if (!std::strcmp(Call, "Bar"))
        Bar(0, 0, 5, 5);
    else if (!std::strcmp(Call, "FloodFill"))
        FloodFill(1, 1, 2);
    else if (!std::strcmp(Call, "SetTextStyle"))
        SetTextStyle(0, 0, 1);
    else if (!std::strcmp(Call, "SetTextJustify"))
        SetTextJustify(0, 2);
    else if (!std::strcmp(Call, "OutTextXY"))
        OutTextXY(0, 0, "x");
    else if (!std::strcmp(Call, "ImageSize"))
        ImageSize(0, 0, 1, 1);
    else if (!std::strcmp(Call, "GetImage"))
        GetImage(0, 0, 1, 1, Buffer);
    else if (!std::strcmp(Call, "PutImage"))
        PutImage(0, 0, Buffer);
    else if (!std::strcmp(Call, "TextWidth"))
        TextWidth("x");
    else if (!std::strcmp(Call, "TextHeight"))
        TextHeight("x");
    else if (!std::strcmp(Call, "GetPixel"))
        GetPixel(0, 0);
    else if (!std::strcmp(Call, "GetColor"))
        GetColor();
    else if (!std::strcmp(Call, "CloseGraph")) {
        CloseGraph(); // needs no device: the program goes on
        int16_t Driver = 0, Mode = 0;
        DetectGraph(Driver, Mode);
        GraphResult();
        std::fputs("still running\n", stdout);
        // Exits here so that the message at the end of main is not printed too.
        MachineExit(0);
    } else
        return 2;
    // Reached only when the chosen call came back. Both this text and exit code 0 differ from what
    // the test expects of a stop.
    std::fputs("drew without graphics mode\n", stdout);
    MachineExit(0);
}
