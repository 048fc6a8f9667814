// script_fuzz.cpp - the input-script parser against any bytes. Either the
// commands keep the parser's promises, or the text is refused with one line
// that names the file and a line the text has. Every accepted line parses
// alone to the same commands, since the parser keeps no state between lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"
#include "tests/fuzz/fuzz_input.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// True when Name ends in ".png" in any case and has more before it.
static bool EndsWithPng(std::string_view Name) {
    if (Name.size() <= 4) return false;
    std::string Tail(Name.substr(Name.size() - 4));
    for (char& C : Tail)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return Tail == ".png";
}

// A view lies inside the text parsed.
static bool Inside(std::string_view Part, std::string_view Text) {
    return Part.empty() ||
           (Part.data() >= Text.data() && Part.data() + Part.size() <= Text.data() + Text.size());
}

// One accepted command keeps every promise of ScriptCommand.
static void CheckCommand(const ScriptCommand& C, int Lines, std::string_view Text) {
    FUZZ_CHECK(C.Line >= 1 && C.Line <= Lines, C.Line);
    FUZZ_CHECK(!C.Source.empty() && C.Source.find('\n') == std::string::npos, C.Line);
    FUZZ_CHECK(Inside(C.Source, Text) && Inside(C.Text, C.Source), C.Line);
    switch (C.Op) {
    case ScriptOp::Down:
    case ScriptOp::Up:
        FUZZ_CHECK(C.Button >= 0 && C.Button <= 2, C.Button);
        break;
    case ScriptOp::Key:
        // A key 0 would read as the first half of an extended key.
        FUZZ_CHECK(C.Code != 0, C.Line);
        break;
    case ScriptOp::Type: {
        const std::string Keys = ScriptTypeBytes(C.Text);
        FUZZ_CHECK(!Keys.empty() && Keys.size() <= ScriptMaxType, Keys.size());
        // Typed text never holds a control key: no Enter, Backspace or 0.
        for (char Ch : Keys) {
            const auto U = static_cast<unsigned char>(Ch);
            FUZZ_CHECK((U >= 32 && U != 127) || U == 9, U);
        }
        break;
    }
    case ScriptOp::Wait:
        FUZZ_CHECK(C.Ms <= ScriptMaxWait, C.Ms);
        break;
    case ScriptOp::Shot:
        FUZZ_CHECK(EndsWithPng(C.Text), C.Line);
        FUZZ_CHECK(C.Text.find_first_of(" \t") == std::string::npos, C.Line);
        break;
    case ScriptOp::Press: {
        // A caption of code page 437 characters, none a control character,
        // no blank at either end.
        const std::string Caption = ScriptTypeBytes(C.Text);
        FUZZ_CHECK(!Caption.empty(), C.Line);
        FUZZ_CHECK(Caption.front() != ' ' && Caption.back() != ' ' && Caption.back() != '\t',
                   C.Line);
        for (char Ch : Caption) {
            const auto U = static_cast<unsigned char>(Ch);
            FUZZ_CHECK(U >= 32 && U != 127, U);
        }
        break;
    }
    default:
        break;
    }
}

// Two commands are the same apart from their line number.
static bool SameCommand(const ScriptCommand& A, const ScriptCommand& B) {
    return A.Op == B.Op && A.X == B.X && A.Y == B.Y && A.Code == B.Code && A.Ms == B.Ms &&
           A.Text == B.Text && A.Source == B.Source &&
           (A.Op != ScriptOp::Down && A.Op != ScriptOp::Up ? true : A.Button == B.Button);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    int Lines = 1;
    for (char C : Text) Lines += C == '\n';

    std::vector<ScriptCommand> Commands;
    std::string Error, Checked;
    const bool Good = ParseScript(Text, "fuzz.script", Commands, Error);
    // The player's check without keeping anything gives the same answer.
    FUZZ_CHECK(CheckScript(Text, "fuzz.script", Checked) == Good, Good);
    FUZZ_CHECK(Good || Checked == Error, 0);
    if (!Good) {
        // Refused: nothing kept, one line "fuzz.script:N: what".
        FUZZ_CHECK(Commands.empty(), Commands.size());
        FUZZ_CHECK(Error.rfind("fuzz.script:", 0) == 0, 0);
        FUZZ_CHECK(Error.find('\n') == std::string::npos, 0);
        const long Number = std::strtol(Error.c_str() + 12, nullptr, 10);
        FUZZ_CHECK(Number >= 1 && Number <= Lines, Number);
        FUZZ_CHECK(Error.size() > Error.find(": ", 12) + 2, 0);
        return 0;
    }

    int LastLine = 0;
    for (std::size_t I = 0; I < Commands.size();) {
        const ScriptCommand& First = Commands[I];
        CheckCommand(First, Lines, Text);
        FUZZ_CHECK(First.Line > LastLine, First.Line);
        LastLine = First.Line;
        // The commands of this line, and the same line parsed alone.
        std::size_t End = I;
        while (End < Commands.size() && Commands[End].Line == First.Line)
            CheckCommand(Commands[End++], Lines, Text);
        std::vector<ScriptCommand> Alone;
        std::string AloneError;
        const std::string Line(First.Source);
        FUZZ_CHECK(ParseScript(Line, "line", Alone, AloneError), First.Line);
        FUZZ_CHECK(Alone.size() == End - I, Alone.size());
        for (std::size_t K = 0; K < Alone.size(); ++K)
            FUZZ_CHECK(SameCommand(Alone[K], Commands[I + K]), First.Line);
        I = End;
    }
    return 0;
}
