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
enum class ScriptOp { Move, Down, Up, Key, ExtendedKey, CtrlBreak, Type, Wait, Shot };

// One command as the player applies it. A click becomes Move, Down, Up.
struct ScriptCommand {
    ScriptOp Op;
    int Line;           // line number in the script, from 1
    uint16_t X, Y;      // Move
    int Button;         // Down, Up: bit 0 left, 1 right, 2 middle
    uint8_t Code;       // Key: the character; ExtendedKey: the scan code
    uint32_t Ms;        // Wait
    std::string Text;   // Type: code page 437 bytes; Shot: the file name
    std::string Source; // the line as written, for the trace
};

// Each command takes effect this many milliseconds after the one before
// (after `wait MS`, MS later), so the program sees every state it makes.
constexpr uint32_t ScriptCommandGap = 100;

// The longest `wait`, and the most characters one `type` may put into the
// type-ahead buffer.
constexpr uint32_t ScriptMaxWait = 3600000;
constexpr std::size_t ScriptMaxType = 64;

// Parses Text. On success fills Commands and returns true; otherwise returns
// false with Error as "FILE:LINE: what is wrong".
bool ParseScript(std::string_view Text, std::string_view FileName,
                 std::vector<ScriptCommand>& Commands, std::string& Error);

} // namespace dialogkit
