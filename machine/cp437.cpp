// cp437.cpp - code page 437 against Unicode, and a small UTF-8 decoder.
#include "machine/cp437.h"

#include <cctype>
#include <string_view>

namespace dialogkit {
// ---- the upper half of code page 437, as Unicode ----
static const uint16_t Cp437Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The reverse lookup is a linear scan whose index gives the byte: 0x00FC sits at index 1 of the
// table, so it comes back as 129. Code point 0 maps to 0, a valid result, so only a negative value
// means there is no match.
int UnicodeToCp437(uint32_t CodePoint) {
    if (CodePoint < 128) return static_cast<int>(CodePoint);
    for (int I = 0; I < 128; I++)
        if (Cp437Upper[I] == CodePoint) return 128 + I;
    return -1;
}

// Encodes one code point as UTF-8.
static std::string EncodeUtf8(uint32_t C) {
    std::string Out;
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        // For 0x00FC the top bits give 0xC3 and the low six bits give 0xBC.
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        // Three bytes are the longest form needed: the only caller passes entries of Cp437Upper,
        // and the largest, 0x25A0, becomes E2 96 A0. A code point above 0xFFFF would not be
        // encoded correctly here.
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return Out;
}

std::string Cp437ToUtf8(uint8_t Code) {
    if (Code < 128) return std::string(1, static_cast<char>(Code));
    return EncodeUtf8(Cp437Upper[Code - 128]);
}

std::string Cp437TextToUtf8(std::string_view Text) {
    std::string Out;
    for (const char C : Text) Out += Cp437ToUtf8(static_cast<uint8_t>(C));
    return Out;
}

// The bytes at Text[Pos] that start a well-formed sequence, as many as
// there are before the first that cannot go on it, at least one: the part of
// a malformed or cut sequence that UTF-8 decoders replace with one
// character. Which bytes may come second depends on the first (no overlong
// form, no surrogate, nothing above U+10FFFF).
static std::size_t MalformedLength(std::string_view Text, std::size_t Pos) {
    const auto Lead = static_cast<uint8_t>(Text[Pos]);
    // Extra stays 0 for ASCII, for continuation bytes and for leads that can begin nothing valid
    // (0xC0, 0xC1, 0xF5 and up), so the result is then 1.
    int Extra = 0;
    uint8_t Low = 0x80, High = 0xBF; // of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Extra = 1;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate.
        Extra = 2, Low = Lead == 0xE0 ? 0xA0 : 0x80, High = Lead == 0xED ? 0x9F : 0xBF;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        // F0 90 begins at U+10000 and F4 8F ends at U+10FFFF, hence the two narrowed bounds.
        Extra = 3, Low = Lead == 0xF0 ? 0x90 : 0x80, High = Lead == 0xF4 ? 0x8F : 0xBF;
    }
    std::size_t Length = 1;
    // The narrowed range holds for the second byte only, so each step puts the full continuation
    // range back.
    for (int I = 0; I < Extra && Pos + Length < Text.size(); ++I, Low = 0x80, High = 0xBF) {
        const auto Next = static_cast<uint8_t>(Text[Pos + Length]);
        if (Next < Low || Next > High) break;
        ++Length;
    }
    return Length;
}

std::string Utf8TextToCp437(std::string_view Text) {
    std::string Out;
    for (std::size_t Pos = 0; Pos < Text.size();) {
        const std::size_t Start = Pos;
        uint32_t CodePoint = 0;
        if (!DecodeUtf8(Text, Pos, CodePoint)) {
            Out += '?';
            Pos = Start + MalformedLength(Text, Start);
            continue;
        }
        const int Code = UnicodeToCp437(CodePoint);
        Out += Code < 0 ? '?' : static_cast<char>(Code);
    }
    return Out;
}

// Pos must be below Text.size(), since the lead byte is read without a check. On failure CodePoint
// keeps its old value and Pos moves by exactly one.
bool DecodeUtf8(const std::string_view& Text, std::size_t& Pos, uint32_t& CodePoint) {
    const auto Byte = [&](std::size_t I) { return static_cast<uint8_t>(Text[I]); };
    uint8_t Lead = Byte(Pos);
    int Extra = 0;
    // Min is the smallest value that needs a sequence of this length; the check after the loop
    // uses it to refuse overlong forms such as C0 80.
    uint32_t C = 0, Min = 0;
    if (Lead < 0x80) {
        CodePoint = Lead;
        Pos++;
        return true;
    } else if ((Lead & 0xE0) == 0xC0) {
        Extra = 1, C = Lead & 0x1F, Min = 0x80;
    } else if ((Lead & 0xF0) == 0xE0) {
        Extra = 2, C = Lead & 0x0F, Min = 0x800;
    } else if ((Lead & 0xF8) == 0xF0) {
        Extra = 3, C = Lead & 0x07, Min = 0x10000;
    } else {
        Pos++;
        return false;
    }
    // Pos + Extra is the index of the last byte needed, so the loop below can't read past the end.
    if (Pos + Extra >= Text.size()) {
        Pos++;
        return false;
    }
    for (int I = 1; I <= Extra; I++) {
        if ((Byte(Pos + I) & 0xC0) != 0x80) {
            Pos++;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        C = (C << 6) | (Byte(Pos + I) & 0x3F);
    }
    if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) {
        Pos++;
        return false;
    }
    Pos += Extra + 1;
    CodePoint = C;
    return true;
}

// Compares byte by byte. The casts to unsigned char are needed because tolower is undefined for
// negative values other than EOF, which a signed char above 127 would give.
bool SameLetters(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); I++)
        if (std::tolower(static_cast<unsigned char>(A[I])) !=
            std::tolower(static_cast<unsigned char>(B[I])))
            return false;
    return true;
}

} // namespace dialogkit
