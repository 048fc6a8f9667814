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

// The text after the command word and the blanks that follow it, less
// blanks at its end ("" when there is none).
static std::string_view TrimmedRest(std::string_view Line) {
    std::size_t Start = Line.find_first_of(" \t");
    if (Start != std::string_view::npos) Start = Line.find_first_not_of(" \t", Start);
    if (Start == std::string_view::npos) return {};
    return Line.substr(Start, Line.find_last_not_of(" \t") + 1 - Start);
}

static bool EndsWithPng(std::string_view Name) {
    return Name.size() > 4 && SameLetters(Name.substr(Name.size() - 4), ".png");
}

// ---- the commands, one row each ----
// A row's Parse fills the line's first command from the words (W[0] the
// command word) or the whole line; a row of three commands is followed by
// the button (Cmd.Button) down and up.
using WordList = std::vector<std::string_view>;
struct CommandRule {
    const char* Word;  // the command word, in any case
    const char* Usage; // how it is written, for the messages
    // The words after the command word: Min to Max of them; RestOfLine: the
    // rest of the line is one argument, which Parse takes itself.
    uint8_t MinArgs, MaxArgs;
    bool RestOfLine;
    uint8_t Commands; // commands the line gives
    bool (*Parse)(const WordList& W, std::string_view Line, ScriptCommand& Cmd, std::string& Error);
};

static bool ParsePoint(const WordList& W, ScriptCommand& Cmd, std::string& Error) {
    uint32_t X = 0, Y = 0;
    if (!ParseNumber(W[1], 65535, "coordinate", X, Error) ||
        !ParseNumber(W[2], 65535, "coordinate", Y, Error))
        return false;
    Cmd.Op = ScriptOp::Move;
    Cmd.X = static_cast<uint16_t>(X), Cmd.Y = static_cast<uint16_t>(Y);
    return true;
}

static bool ParseMove(const WordList& W, std::string_view, ScriptCommand& Cmd, std::string& Error) {
    return ParsePoint(W, Cmd, Error);
}

static bool ParseClick(const WordList& W, std::string_view, ScriptCommand& Cmd,
                       std::string& Error) {
    int Bit = 0;
    if (!ParsePoint(W, Cmd, Error) || (W.size() == 4 && !ParseButton(W[3], Bit, Error)))
        return false;
    Cmd.Button = static_cast<int8_t>(Bit);
    return true;
}

static bool ParseButtonChange(const WordList& W, ScriptCommand& Cmd, ScriptOp Op,
                              std::string& Error) {
    int Bit = 0;
    if (!ParseButton(W[1], Bit, Error)) return false;
    Cmd.Button = static_cast<int8_t>(Bit);
    Cmd.Op = Op;
    return true;
}

static bool ParseDown(const WordList& W, std::string_view, ScriptCommand& Cmd, std::string& Error) {
    return ParseButtonChange(W, Cmd, ScriptOp::Down, Error);
}

static bool ParseUp(const WordList& W, std::string_view, ScriptCommand& Cmd, std::string& Error) {
    return ParseButtonChange(W, Cmd, ScriptOp::Up, Error);
}

static bool ParseKeyWord(const WordList& W, std::string_view, ScriptCommand& Cmd,
                         std::string& Error) {
    return ParseKey(W[1], Cmd, Error);
}

// `press CAPTION`: the pointer to the control's middle (found when it takes
// effect); a caption is text as drawn, so every character is in code page
// 437 and none a control character.
static bool ParsePress(const WordList&, std::string_view Line, ScriptCommand& Cmd,
                       std::string& Error) {
    Cmd.Text = TrimmedRest(Line);
    if (Cmd.Text.empty()) {
        Error = "press: missing caption (press CAPTION)";
        return false;
    }
    if (!CheckCaption(Cmd.Text, Error)) return false;
    Cmd.Op = ScriptOp::Press;
    return true;
}

// `type TEXT`: the rest of the line after one blank, as it stands.
static bool ParseType(const WordList&, std::string_view Line, ScriptCommand& Cmd,
                      std::string& Error) {
    const std::size_t Start = Line.find_first_of(" \t");
    if (Start == std::string_view::npos || Start + 1 >= Line.size()) {
        Error = "type: missing text (type TEXT)";
        return false;
    }
    Cmd.Text = Line.substr(Start + 1);
    if (!CheckTypeText(Cmd.Text, Error)) return false;
    Cmd.Op = ScriptOp::Type;
    return true;
}

static bool ParseWait(const WordList& W, std::string_view, ScriptCommand& Cmd, std::string& Error) {
    uint32_t Ms = 0;
    if (!ParseNumber(W[1], ScriptMaxWait, "wait", Ms, Error)) return false;
    Cmd.Op = ScriptOp::Wait;
    Cmd.Ms = Ms;
    return true;
}

static bool ParseShot(const WordList& W, std::string_view, ScriptCommand& Cmd, std::string& Error) {
    if (!EndsWithPng(W[1])) {
        Error = "shot: file name " + Quoted(W[1]) + " does not end in .png";
        return false;
    }
    Cmd.Op = ScriptOp::Shot;
    Cmd.Text = W[1];
    return true;
}

// One row a command, in the order the unknown-command message lists them.
// clang-format off
static constexpr CommandRule Rules[] = {
//   word     usage                 arguments  rest of line  commands  parse
    {"move",  "move X Y",           2, 2,      false,        1,        ParseMove},
    {"down",  "down BUTTON",        1, 1,      false,        1,        ParseDown},
    {"up",    "up BUTTON",          1, 1,      false,        1,        ParseUp},
    {"click", "click X Y [BUTTON]", 2, 3,      false,        3,        ParseClick},
    {"press", "press CAPTION",      1, 1,      true,         3,        ParsePress},
    {"key",   "key NAME",           1, 1,      false,        1,        ParseKeyWord},
    {"type",  "type TEXT",          1, 1,      true,         1,        ParseType},
    {"wait",  "wait MS",            1, 1,      false,        1,        ParseWait},
    {"shot",  "shot FILE.png",      1, 1,      false,        1,        ParseShot},
};
// clang-format on

// The row of a command word, or null.
static const CommandRule* FindRule(std::string_view Word) {
    for (const CommandRule& Rule : Rules)
        if (SameLetters(Word, Rule.Word)) return &Rule;
    return nullptr;
}

// "move, down, up, ...": every command word, for the unknown-command message.
static std::string RuleWords() {
    std::string Out;
    for (const CommandRule& Rule : Rules) Out += std::string(Out.empty() ? "" : ", ") + Rule.Word;
    return Out;
}

// Parses one line that is neither blank nor a comment into Out.
static bool ParseLine(std::string_view Line, int Number, ScriptLine& Out, std::string& Error) {
    const WordList W = Words(Line);
    const CommandRule* Rule = FindRule(W[0]);
    if (!Rule) {
        Error = "unknown command " + Quoted(W[0]) + " (" + RuleWords() + ")";
        return false;
    }
    if (!Rule->RestOfLine && !ArgumentCount(W, Rule->MinArgs, Rule->MaxArgs, Rule->Usage, Error))
        return false;
    ScriptCommand Cmd{};
    Cmd.Line = Number;
    Cmd.Source = Line;
    if (!Rule->Parse(W, Line, Cmd, Error)) return false;
    Out.Count = 0;
    if (Rule->Commands == 1) {
        Out.Commands[Out.Count++] = Cmd;
        return true;
    }
    // The first, then the button down and up.
    ScriptCommand First = Cmd;
    First.Button = 0;
    Out.Commands[Out.Count++] = First;
    Cmd.Op = ScriptOp::Down;
    Out.Commands[Out.Count++] = Cmd;
    Cmd.Op = ScriptOp::Up;
    Out.Commands[Out.Count++] = Cmd;
    return true;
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

// The commands Text can give at most: as many as its command word's row
// says a line (one for a word no row has), none for blank and comment
// lines. Commands is sized for them once, so it never grows by doubling.
static std::size_t CommandsAtMost(std::string_view Text) {
    std::size_t Count = 0, Pos = 0;
    while (Pos < Text.size()) {
        std::size_t End = Text.find('\n', Pos);
        if (End == std::string_view::npos) End = Text.size();
        std::size_t First = Pos;
        while (First < End && IsBlank(Text[First])) First++;
        if (First < End && Text[First] != '#' && Text[First] != '\r') {
            std::size_t Last = First;
            while (Last < End && !IsBlank(Text[Last]) && Text[Last] != '\r') Last++;
            const CommandRule* Rule = FindRule(Text.substr(First, Last - First));
            Count += Rule ? Rule->Commands : 1;
        }
        Pos = End + 1;
    }
    return Count;
}

ScriptReader ReadScript(std::string_view Text) {
    if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
    return ScriptReader{Text, 0, false};
}

bool ReadScriptLine(ScriptReader& Reader, ScriptLine& Out, std::string& Error) {
    Error.clear();
    while (!Reader.Rest.empty() || !Reader.Started) {
        Reader.Started = true;
        Reader.Line++;
        std::string_view& Text = Reader.Rest;
        const std::size_t End = Text.find('\n');
        std::string_view Line = Text.substr(0, End);
        Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (!CleanText(Line)) {
            Error = "not valid UTF-8 text (or a control character)";
            return false;
        }
        std::size_t First = 0;
        while (First < Line.size() && IsBlank(Line[First])) First++;
        if (First == Line.size() || Line[First] == '#') continue;
        Line.remove_prefix(First);
        return ParseLine(Line, Reader.Line, Out, Error);
    }
    return false;
}

// Reads every line of Text, the commands into Keep when it is not null;
// false at the first bad line, with Error as "FILE:LINE: what is wrong".
static bool ReadWhole(std::string_view Text, std::string_view FileName,
                      std::vector<ScriptCommand>* Keep, std::string& Error) {
    ScriptReader Reader = ReadScript(Text);
    if (Keep) Keep->reserve(CommandsAtMost(Reader.Rest));
    ScriptLine Line;
    std::string What;
    while (ReadScriptLine(Reader, Line, What))
        if (Keep) Keep->insert(Keep->end(), Line.Commands, Line.Commands + Line.Count);
    if (What.empty()) return true;
    Error = std::string(FileName) + ":" + std::to_string(Reader.Line) + ": " + What;
    if (Keep) Keep->clear();
    return false;
}

bool ParseScript(std::string_view Text, std::string_view FileName,
                 std::vector<ScriptCommand>& Commands, std::string& Error) {
    Commands.clear();
    return ReadWhole(Text, FileName, &Commands, Error);
}

bool CheckScript(std::string_view Text, std::string_view FileName, std::string& Error) {
    return ReadWhole(Text, FileName, nullptr, Error);
}

} // namespace dialogkit
