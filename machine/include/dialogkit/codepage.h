// codepage.h - a program's text between UTF-8 and code page 437, the PC's
// character set: everything the screen shows (titles, captions, labels,
// items, a field's text) is code page 437 bytes, one a character, and so is
// what comes back (FieldText, ConsoleReadLine). See docs/program.md.
//
//     int Quit = AddButton(Box, 20, 90, 120, 115, dialogkit::Utf8TextToCp437("Zurück"));
//     std::printf("%s\n", dialogkit::Cp437TextToUtf8(FieldText(Name)).c_str());
#pragma once
#include <string>
#include <string_view>

namespace dialogkit {
// UTF-8 for a text of code page 437 bytes (bytes below 128 as they are).
std::string Cp437TextToUtf8(std::string_view Text);
// Code page 437 bytes for a UTF-8 text: '?' for each character code page
// 437 lacks, and one '?' for each malformed or cut-off sequence (its bytes
// up to the first that cannot go on it, which UTF-8 decoders replace with
// one character; a byte that can begin no character is one '?').
std::string Utf8TextToCp437(std::string_view Text);
} // namespace dialogkit
