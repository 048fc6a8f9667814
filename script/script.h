// script.h - input scripts: the parser, a pure function of the text.
//
// One command a line; a line whose first non-blank character is '#' is a
// comment and blank lines are ignored. See docs/scripts.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dialogkit {
enum class ScriptOp : uint8_t {
    Move,
    Down,
    Up,
    Key,
    ExtendedKey,
    CtrlBreak,
    Type,
    Wait,
    Shot,
    Press // the pointer to the middle of the control captioned Text
};

// One command as the player applies it. A click becomes Move, Down, Up.
// Kept small (48 bytes): a script's commands take a small multiple of its
// size. Source and Text are views into the text parsed, valid while it is.
struct ScriptCommand {
    std::string_view Source; // the line as written, for the trace
    std::string_view Text;   // Type: the text as written (ScriptTypeBytes gives
                             // its keys); Shot: the file name; Press: the
                             // caption as written (ScriptTypeBytes: its bytes)
    int Line;                // line number in the script, from 1
    uint32_t Ms;             // Wait
    uint16_t X, Y;           // Move
    ScriptOp Op;
    uint8_t Code;  // Key: the character; ExtendedKey: the scan code
    int8_t Button; // Down, Up: bit 0 left, 1 right, 2 middle
};

// Each command takes effect this many milliseconds after the one before
// (after `wait MS`, MS later), so the program sees every state it makes.
constexpr uint32_t ScriptCommandGap = 100;

// The longest `wait`, and the most characters one `type` may put into the
// type-ahead buffer.
constexpr uint32_t ScriptMaxWait = 3600000;
constexpr std::size_t ScriptMaxType = 64;

// ---- a line at a time (the player keeps only the text) ----
// The commands of one line: a click or a press gives three.
struct ScriptLine {
    ScriptCommand Commands[3];
    int Count = 0;
};
// Where reading has got to in a text.
struct ScriptReader {
    std::string_view Rest; // the lines not read yet
    int Line;              // the number of the last line read
    bool Started;          // an empty text still has its line 1
};
ScriptReader ReadScript(std::string_view Text);
// The commands of the next line that has any, in Out (views into the text).
// False at the end of the text (Error ""), or at a bad line, with Error as
// what is wrong and Reader.Line its number.
bool ReadScriptLine(ScriptReader& Reader, ScriptLine& Out, std::string& Error);
// Reads every line of Text and keeps nothing: false, with Error as
// "FILE:LINE: what is wrong", at the first bad one.
bool CheckScript(std::string_view Text, std::string_view FileName, std::string& Error);

// Parses Text. On success fills Commands (views into Text) and returns true;
// otherwise returns false with Error as "FILE:LINE: what is wrong". Commands
// is sized once, for the lines that hold commands: its memory is at most
// about 15 times the text's size (a text of nothing but short clicks).
bool ParseScript(std::string_view Text, std::string_view FileName,
                 std::vector<ScriptCommand>& Commands, std::string& Error);

// The keys a `type` command's text gives: code page 437 bytes, one per
// character (the parser has checked each one has a key).
std::string ScriptTypeBytes(std::string_view Written);
} // namespace dialogkit
