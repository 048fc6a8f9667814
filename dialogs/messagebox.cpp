// messagebox.cpp - the modal message box: centred, its text wrapped, a
// row of buttons; the screen under it comes back as it was.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogkit/mouse.h"
#include "dialogs/dialog.h"
#include "dialogs/events.h"
#include "machine/video.h"

namespace dialogkit {
// ---- the box's measures ----
constexpr int WrapColumns = 60; // characters of the longest line
// Blank lines count towards this too.
constexpr int MostLines = 24;   // lines shown; the rest is cut
constexpr int LineHeight = 12;  // pixels a line
constexpr int Margin = 16;      // client edge to text and buttons
constexpr int ButtonHeight = 24, ButtonGap = 12, MostButtons = 8, CaptionColumns = 20;

// The text in lines of at most Columns characters, broken at spaces where
// it can be and at every line end.
static std::vector<std::string> Wrap(std::string_view Text, size_t Columns) {
    // An empty text still gives one empty line, and a line end as the last character gives an
    // empty line after it, because Start may equal the text's size.
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start <= Text.size() && Lines.size() < size_t(MostLines)) {
        size_t End = Text.find('\n', Start);
        std::string_view Paragraph = Text.substr(
            Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
        // The body runs at least once, so an empty paragraph keeps its blank line.
        do {
            size_t Cut = Paragraph.size();
            if (Cut > Columns) {
                // The search includes index Columns itself, so a word ending exactly at the limit
                // stays whole: with 60 columns, a space at index 60 leaves a full line of 60. With
                // no space, or only one at index 0, the word is split at Columns.
                const size_t Space = Paragraph.rfind(' ', Columns);
                Cut = Space != std::string_view::npos && Space > 0 ? Space : Columns;
            }
            Lines.emplace_back(Paragraph.substr(0, Cut));
            Paragraph.remove_prefix(Cut);
            // Only the one space at the break is dropped; further spaces begin the next line.
            if (!Paragraph.empty() && Paragraph.front() == ' ') Paragraph.remove_prefix(1);
        } while (!Paragraph.empty() && Lines.size() < size_t(MostLines));
        if (End == std::string_view::npos) break;
        Start = End + 1;
    }
    return Lines;
}

// Captions are separated by bars, so "Yes|No" gives two. An empty piece still makes a button,
// which keeps each answer equal to the caption's position.
static std::vector<std::string> Captions(std::string_view Buttons) {
    std::vector<std::string> Out;
    if (Buttons.empty()) Buttons = "Okay";
    for (size_t Start = 0; Out.size() < size_t(MostButtons);) {
        const size_t Bar = Buttons.find('|', Start);
        // Without a further bar, Bar is npos, the largest size_t, so the minimum takes the last
        // caption to the end of the string.
        Out.emplace_back(
            Buttons.substr(Start, std::min(Bar, Buttons.size()) - Start).substr(0, CaptionColumns));
        if (Bar == std::string_view::npos) break;
        Start = Bar + 1;
    }
    return Out;
}
} // namespace dialogkit

using namespace dialogkit;

int MessageBox(std::string_view Title, std::string_view Text, std::string_view Buttons) {
    const std::vector<std::string> Lines = Wrap(Text, WrapColumns);
    const std::vector<std::string> Names = Captions(Buttons);
    std::vector<int> Widths;
    // Starting one gap below zero cancels the gap added after the last button: two of 64 pixels
    // give -12 + 76 + 76 = 140.
    int Row = -ButtonGap;
    for (const std::string& Name : Names) {
        // "Okay" needs 56 pixels and gets the least width, 64; six characters give 72.
        Widths.push_back(std::max(64, 8 * static_cast<int>(Name.size()) + 24));
        Row += Widths.back() + ButtonGap;
    }
    size_t Longest = 0;
    for (const std::string& Line : Lines) Longest = std::max(Longest, Line.size());
    // The widest of text, button row and title decides, but never beyond the screen.
    const int Width = std::min(ScreenWidth - 1,
                               std::max({8 * int(Longest) + 2 * Margin + 12, Row + 2 * Margin + 12,
                                         16 * int(std::min<size_t>(Title.size(), 36)) + 40, 160}));
    // One line of text gives 105 rows, the full 24 lines give 381.
    const int Height =
        21 + Margin + LineHeight * int(Lines.size()) + Margin + ButtonHeight + Margin;
    const int X1 = (ScreenWidth - 1 - Width) / 2, Y1 = (ScreenHeight - 1 - Height) / 2;
    StartLayer();
    LetGoOutside(0); // before the screen under the box is kept
    // What lies under the box, put back when it closes.
    std::vector<uint8_t> Under(size_t(Width + 1) * size_t(Height + 1));
    // Both corners belong to the box, hence Width + 1 bytes a row and Height + 1 rows. The copy
    // must be taken before OpenDialog.
    for (int Y = 0; Y <= Height; ++Y)
        std::memcpy(&Under[size_t(Y) * size_t(Width + 1)],
                    VideoFramebuffer() + (Y1 + Y) * ScreenWidth + X1, size_t(Width + 1));
    const int Box =
        OpenDialog(int16_t(X1), int16_t(Y1), int16_t(X1 + Width), int16_t(Y1 + Height), Title);
    if (Box == 0) return 0;
    for (size_t i = 0; i < Lines.size(); ++i)
        AddLabel(Box, int16_t(6 + Margin), int16_t(21 + Margin + LineHeight * int(i)), Lines[i]);
    std::vector<int> Handles;
    int X = (Width - Row) / 2;
    const int Top = Height - 6 - Margin - ButtonHeight;
    for (size_t i = 0; i < Names.size(); ++i) {
        Handles.push_back(AddButton(Box, int16_t(X), int16_t(Top), int16_t(X + Widths[i]),
                                    int16_t(Top + ButtonHeight), Names[i]));
        X += Widths[i] + ButtonGap;
    }
    // A single button is both default and cancel.
    SetDefaultButton(Box, Handles.front());
    SetCancelButton(Box, Handles.back());
    const int Pressed = RunDialog(Box);
    int Answer = 0;
    // Buttons count from 1: the second of "Yes|No" answers 2. The answer stays 0 when RunDialog
    // returns the box itself or no button's handle.
    for (size_t i = 0; i < Handles.size(); ++i)
        if (Handles[i] == Pressed && Pressed != Box) Answer = int(i) + 1;
    if (Pressed != Box) CloseDialog(Box);
    // The pixels go back after the box has closed, so nothing drawn by closing it stays on top,
    // and with the pointer hidden while the framebuffer is written directly.
    HidePointer();
    for (int Y = 0; Y <= Height; ++Y)
        std::memcpy(VideoFramebuffer() + (Y1 + Y) * ScreenWidth + X1,
                    &Under[size_t(Y) * size_t(Width + 1)], size_t(Width + 1));
    // The copy bypasses the drawing calls, so the changed rows are reported here.
    VideoTouchedRows(Y1, Y1 + Height);
    ShowPointer();
    return Answer;
}
