// cp437.h - the PC's character set (code page 437) against Unicode, and the
// small text helpers the machine and its scripts share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogkit/codepage.h"

namespace dialogkit {
// The code page 437 byte for a Unicode character, or -1 when it has none.
// Characters below 128 map to themselves.
int UnicodeToCp437(uint32_t CodePoint);

// The UTF-8 form of a code page 437 byte (bytes below 128 as they are).
// Whole texts, both ways: Cp437TextToUtf8 and Utf8TextToCp437
// (dialogkit/codepage.h, public).
std::string Cp437ToUtf8(uint8_t Code);

// A and B hold the same ASCII letters, letter case aside.
bool SameLetters(std::string_view A, std::string_view B);

// Decodes one UTF-8 character at Text[Pos], advancing Pos. Returns false on
// a malformed or truncated sequence (Pos then moves past the bad byte).
bool DecodeUtf8(const std::string_view& Text, std::size_t& Pos, uint32_t& CodePoint);

} // namespace dialogkit
