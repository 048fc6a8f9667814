// script.cpp - the input-script parser. Pure: text in, commands or the first
// error out, so tests and the fuzzer can call it directly.
#include "script/script.h"

#include <cctype>
#include <cstdio>

#include "machine/cp437.h"
#include "machine/keys.h"
#include "machine/settings.h"

namespace dialogkit {
static bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// Splits a line into blank-separated words.
static std::vector<std::string_view> Words(std::string_view Line) {
    std::vector<std::string_view> Out;
    std::size_t I = 0;
    while (I < Line.size()) {
        while (I < Line.size() && IsBlank(Line[I])) I++;
        std::size_t Start = I;
        while (I < Line.size() && !IsBlank(Line[I])) I++;
        if (I > Start) Out.push_back(Line.substr(Start, I - Start));
    }
    return Out;
}

// A word as a message shows it: harmless to a terminal (C1 controls
// escaped too) and cut after about 80 characters, so one bad word of a huge
// line does not fill standard error.
static std::string Quoted(std::string_view Word) {
    return EscapeShort(Word, true);
}

// A decimal number in 0..Max; on failure Error says what is wrong with it.
static bool ParseNumber(std::string_view Word, uint32_t Max, const char* What, uint32_t& Value,
                        std::string& Error) {
    if (!Word.empty() && Word[0] == '-') {
        Error = std::string(What) + " " + EscapeShort(Word, false) + " is negative (0 to " +
                std::to_string(Max) + ")";
        return false;
    }
    uint64_t V = 0;
    for (char C : Word) {
        if (C < '0' || C > '9') {
            Error = std::string("bad number ") + Quoted(Word) + " for " + What;
            return false;
        }
        V = V * 10 + static_cast<uint64_t>(C - '0');
        if (V > Max) break;
    }
    if (Word.empty()) {
        Error = std::string("bad number for ") + What;
        return false;
    }
    if (V > Max) {
        Error = std::string(What) + " " + EscapeShort(Word, false) + " out of range (0 to " +
                std::to_string(Max) + ")";
        return false;
    }
    Value = static_cast<uint32_t>(V);
    return true;
}

static bool ParseButton(std::string_view Word, int& Bit, std::string& Error) {
    if (SameLetters(Word, "left")) return Bit = 0, true;
    if (SameLetters(Word, "right")) return Bit = 1, true;
    if (SameLetters(Word, "middle")) return Bit = 2, true;
    Error = "unknown button " + Quoted(Word) + " (left, right or middle)";
    return false;
}

// One key: a single character, a key name or Ctrl-letter.
static bool ParseKey(std::string_view Word, ScriptCommand& Cmd, std::string& Error) {
    std::size_t Pos = 0;
    uint32_t CodePoint = 0;
    if (DecodeUtf8(Word, Pos, CodePoint) && Pos == Word.size()) {
        const int Code = UnicodeToCp437(CodePoint);
        if (Code < 32 || Code == 127) {
            Error = "key " + Quoted(Word) + " is not in code page 437";
            return false;
        }
        Cmd.Op = ScriptOp::Key;
        Cmd.Code = static_cast<uint8_t>(Code);
        return true;
    }
    if (const PcKeyInfo* K = FindKeyByName(Word)) {
        Cmd.Op = K->Extended ? ScriptOp::ExtendedKey : ScriptOp::Key;
        Cmd.Code = K->Code;
        return true;
    }
    if (SameLetters(Word, "Ctrl-Break")) {
        Cmd.Op = ScriptOp::CtrlBreak;
        Cmd.Code = 0;
        return true;
    }
    if (Word.size() == 6 && SameLetters(Word.substr(0, 5), "Ctrl-") &&
        std::isalpha(static_cast<unsigned char>(Word[5]))) {
        Cmd.Op = ScriptOp::Key;
        Cmd.Code =
            static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(Word[5])) - 'A' + 1);
        return true;
    }
    Error =
        "unknown key " + Quoted(Word) +
        " (a character, Enter, Backspace, Tab, Shift-Tab, Escape, Space, Up, Down, Left, Right, "
        "Home, End, PageUp, PageDown, Insert, Delete, F1-F12, Ctrl-A-Ctrl-Z, Ctrl-Break)";
    return false;
}

std::string ScriptTypeBytes(std::string_view Written) {
    std::string Out;
    std::size_t Pos = 0;
    while (Pos < Written.size()) {
        uint32_t CodePoint = 0;
        DecodeUtf8(Written, Pos, CodePoint);
        const int Code = UnicodeToCp437(CodePoint);
        if (Code >= 0) Out += static_cast<char>(Code);
    }
    return Out;
}

// Checks the text of `type`: every character has a key, at most
// ScriptMaxType of them.
static bool CheckTypeText(std::string_view Text, std::string& Error) {
    std::size_t Pos = 0, Count = 0;
    while (Pos < Text.size()) {
        uint32_t CodePoint = 0;
        DecodeUtf8(Text, Pos, CodePoint);
        const int Code = UnicodeToCp437(CodePoint);
        if (Code < 0 || (Code < 32 && Code != 9) || Code == 127) {
            char Hex[16];
            std::snprintf(Hex, sizeof Hex, "U+%04X", static_cast<unsigned>(CodePoint));
            Error = std::string("type: character ") + Hex + " has no key in code page 437";
            return false;
        }
        Count++;
    }
    if (Count > ScriptMaxType) {
        Error = "type: " + std::to_string(Count) + " characters, more than the " +
                std::to_string(ScriptMaxType) + " the keyboard buffer holds";
        return false;
    }
    return true;
}

// Checks the count of arguments after the command word.
static bool ArgumentCount(const std::vector<std::string_view>& W, std::size_t Min, std::size_t Max,
                          const char* Usage, std::string& Error) {
    const std::size_t Args = W.size() - 1;
    if (Args < Min) {
        Error = std::string(W[0]) + ": missing argument (" + Usage + ")";
        return false;
    }
    if (Args > Max) {
        Error = std::string(W[0]) + ": extra argument " + Quoted(W[Max + 1]) + " (" + Usage + ")";
        return false;
    }
    return true;
}

// Checks the caption of `press`: every character in code page 437, none a
// control character (a caption is text as drawn).
static bool CheckCaption(std::string_view Caption, std::string& Error) {
    std::size_t Pos = 0;
    while (Pos < Caption.size()) {
        uint32_t CodePoint = 0;
        DecodeUtf8(Caption, Pos, CodePoint);
        const int Code = UnicodeToCp437(CodePoint);
        if (Code < 32 || Code == 127) {
            char Hex[16];
            std::snprintf(Hex, sizeof Hex, "U+%04X", static_cast<unsigned>(CodePoint));
            Error = std::string("press: character ") + Hex + " is not in code page 437";
            return false;
        }
    }
    return true;
}

// `press CAPTION`: the caption is the rest of the line after the blanks,
// less blanks at its end; three commands, the pointer to the control's
// middle (found when it takes effect), the left button down, up.
static bool ParsePress(std::string_view Line, ScriptCommand Cmd, std::vector<ScriptCommand>& Out,
                       std::string& Error) {
    std::size_t Start = Line.find_first_of(" \t");
    if (Start != std::string_view::npos) Start = Line.find_first_not_of(" \t", Start);
    if (Start == std::string_view::npos) {
        Error = "press: missing caption (press CAPTION)";
        return false;
    }
    Cmd.Text = Line.substr(Start, Line.find_last_not_of(" \t") + 1 - Start);
    if (!CheckCaption(Cmd.Text, Error)) return false;
    Cmd.Op = ScriptOp::Press;
    Out.push_back(Cmd);
    Cmd.Button = 0;
    Cmd.Op = ScriptOp::Down;
    Out.push_back(Cmd);
    Cmd.Op = ScriptOp::Up;
    Out.push_back(Cmd);
    return true;
}

static bool EndsWithPng(std::string_view Name) {
    return Name.size() > 4 && SameLetters(Name.substr(Name.size() - 4), ".png");
}

// Parses one line that is neither blank nor a comment.
static bool ParseLine(std::string_view Line, int Number, std::vector<ScriptCommand>& Out,
                      std::string& Error) {
    const std::vector<std::string_view> W = Words(Line);
    ScriptCommand Cmd{};
    Cmd.Line = Number;
    Cmd.Source = Line;
    const std::string_view Name = W[0];
    uint32_t A = 0, B = 0;
    if (SameLetters(Name, "move") || SameLetters(Name, "click")) {
        const bool Click = SameLetters(Name, "click");
        if (!ArgumentCount(W, 2, Click ? 3 : 2, Click ? "click X Y [BUTTON]" : "move X Y", Error))
            return false;
        if (!ParseNumber(W[1], 65535, "coordinate", A, Error) ||
            !ParseNumber(W[2], 65535, "coordinate", B, Error))
            return false;
        Cmd.Op = ScriptOp::Move;
        Cmd.X = static_cast<uint16_t>(A), Cmd.Y = static_cast<uint16_t>(B);
        int Bit = 0;
        if (Click && W.size() == 4 && !ParseButton(W[3], Bit, Error)) return false;
        Out.push_back(Cmd);
        if (Click) {
            Cmd.Button = static_cast<int8_t>(Bit);
            Cmd.Op = ScriptOp::Down;
            Out.push_back(Cmd);
            Cmd.Op = ScriptOp::Up;
            Out.push_back(Cmd);
        }
        return true;
    }
    if (SameLetters(Name, "down") || SameLetters(Name, "up")) {
        int Bit = 0;
        if (!ArgumentCount(W, 1, 1, SameLetters(Name, "up") ? "up BUTTON" : "down BUTTON", Error) ||
            !ParseButton(W[1], Bit, Error))
            return false;
        Cmd.Button = static_cast<int8_t>(Bit);
        Cmd.Op = SameLetters(Name, "up") ? ScriptOp::Up : ScriptOp::Down;
        Out.push_back(Cmd);
        return true;
    }
    if (SameLetters(Name, "key")) {
        if (!ArgumentCount(W, 1, 1, "key NAME", Error) || !ParseKey(W[1], Cmd, Error)) return false;
        Out.push_back(Cmd);
        return true;
    }
    if (SameLetters(Name, "type")) {
        // The rest of the line after one blank, as it stands.
        const std::size_t Start = Line.find_first_of(" \t");
        if (Start == std::string_view::npos || Start + 1 >= Line.size()) {
            Error = "type: missing text (type TEXT)";
            return false;
        }
        Cmd.Text = Line.substr(Start + 1);
        if (!CheckTypeText(Cmd.Text, Error)) return false;
        Cmd.Op = ScriptOp::Type;
        Out.push_back(Cmd);
        return true;
    }
    if (SameLetters(Name, "wait")) {
        if (!ArgumentCount(W, 1, 1, "wait MS", Error) ||
            !ParseNumber(W[1], ScriptMaxWait, "wait", A, Error))
            return false;
        Cmd.Op = ScriptOp::Wait;
        Cmd.Ms = A;
        Out.push_back(Cmd);
        return true;
    }
    if (SameLetters(Name, "shot")) {
        if (!ArgumentCount(W, 1, 1, "shot FILE.png", Error)) return false;
        if (!EndsWithPng(W[1])) {
            Error = "shot: file name " + Quoted(W[1]) + " does not end in .png";
            return false;
        }
        Cmd.Op = ScriptOp::Shot;
        Cmd.Text = W[1];
        Out.push_back(Cmd);
        return true;
    }
    if (SameLetters(Name, "press")) return ParsePress(Line, Cmd, Out, Error);
    Error = "unknown command " + Quoted(Name) +
            " (move, down, up, click, press, key, type, wait, shot)";
    return false;
}

// Checks a whole line is UTF-8 without control characters other than tab.
static bool CleanText(std::string_view Line) {
    std::size_t Pos = 0;
    while (Pos < Line.size()) {
        uint32_t C = 0;
        if (!DecodeUtf8(Line, Pos, C)) return false;
        if ((C < 32 && C != '\t') || C == 127) return false;
    }
    return true;
}

// The commands Text can give at most: one a line, three for a click or a
// press, none
// for blank and comment lines. Commands is sized for them once, so it never
// grows by doubling.
static std::size_t CommandsAtMost(std::string_view Text) {
    std::size_t Count = 0, Pos = 0;
    while (Pos < Text.size()) {
        std::size_t End = Text.find('\n', Pos);
        if (End == std::string_view::npos) End = Text.size();
        std::size_t First = Pos;
        while (First < End && IsBlank(Text[First])) First++;
        if (First < End && Text[First] != '#' && Text[First] != '\r')
            Count += End - First >= 5 && (SameLetters(Text.substr(First, 5), "click") ||
                                          SameLetters(Text.substr(First, 5), "press"))
                         ? 3
                         : 1;
        Pos = End + 1;
    }
    return Count;
}

bool ParseScript(std::string_view Text, std::string_view FileName,
                 std::vector<ScriptCommand>& Commands, std::string& Error) {
    Commands.clear();
    if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
    Commands.reserve(CommandsAtMost(Text));
    int Number = 0;
    while (!Text.empty() || Number == 0) {
        Number++;
        const std::size_t End = Text.find('\n');
        std::string_view Line = Text.substr(0, End);
        Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        std::string What;
        if (!CleanText(Line)) {
            What = "not valid UTF-8 text (or a control character)";
        } else {
            std::size_t First = 0;
            while (First < Line.size() && IsBlank(Line[First])) First++;
            if (First == Line.size() || Line[First] == '#') continue;
            Line.remove_prefix(First);
            if (ParseLine(Line, Number, Commands, What)) continue;
        }
        Error = std::string(FileName) + ":" + std::to_string(Number) + ": " + What;
        Commands.clear();
        return false;
    }
    return true;
}

} // namespace dialogkit
