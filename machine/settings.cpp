// settings.cpp - reading and checking the DIALOGKIT_ settings.
#include "machine/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "machine/cp437.h"

namespace dialogkit {
// Turns text settings, fetched through a caller's lookup, into one checked record, and stops at
// the first value it cannot accept. Number, suffix and name checks decide acceptance; a refusal
// becomes a one-line message whose quoted value has passed through the escaper, so odd bytes in a
// setting cannot break the line. The list of display names is shared state that must be filled
// before reading starts, since a non-empty display name is looked up in it. The escaping and path
// helpers also serve callers elsewhere.
SettingsRec Settings;
std::vector<std::string_view> DisplayNames;

// The names as a message lists them: "a, b or c".
static std::string OneOf(const std::vector<std::string_view>& Names) {
    std::string Out;
    for (std::size_t I = 0; I < Names.size(); I++) {
        if (I > 0) Out += I + 1 == Names.size() ? " or " : ", ";
        Out += Names[I];
    }
    return Out;
}

// A decimal number in Min..Max, digits only.
static bool WholeNumber(const std::string& Text, std::size_t Min, std::size_t Max,
                        std::size_t& Value) {
    // The length limit counts leading zeros: "008" is read as 8, but thirteen digits are refused
    // whatever their value.
    if (Text.empty() || Text.size() > 12) return false;
    std::size_t V = 0;
    for (char C : Text) {
        if (!std::isdigit(static_cast<unsigned char>(C))) return false;
        V = V * 10 + static_cast<std::size_t>(C - '0');
    }
    if (V < Min || V > Max) return false;
    // Written only on success, so a refused text leaves the caller's default in place.
    Value = V;
    return true;
}

static bool EndsWithPng(const std::string& Path) {
    // Refuses a bare ".png" and keeps the subtraction below from wrapping on shorter text; "a.png"
    // is the shortest match.
    if (Path.size() <= 4) return false;
    std::string Tail = Path.substr(Path.size() - 4);
    for (char& C : Tail) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return Tail == ".png";
}

std::string FolderOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

std::string EscapeSetting(const std::string& Value) {
    std::string Out;
    std::size_t Pos = 0;
    const std::string_view Text(Value);
    while (Pos < Text.size()) {
        const std::size_t Start = Pos;
        uint32_t C = 0;
        // The loop relies on the decoder moving Pos forward even for a bad byte; Start keeps where
        // the character began.
        const bool Good = DecodeUtf8(Text, Pos, C);
        if (Good && C == '\\') {
            Out += "\\\\";
        } else if (Good && C == '\n') {
            Out += "\\n";
        } else if (Good && C == '\r') {
            Out += "\\r";
        } else if (Good && C == '\t') {
            Out += "\\t";
        } else if (Good && C >= 32 && C != 127 && (C < 0x80 || C >= 0xA0)) {
            Out.append(Text.substr(Start, Pos - Start));
        } else {
            // Escapes byte by byte, not by code point: U+0085, stored as C2 85, comes out as
            // \xC2\x85.
            for (std::size_t I = Start; I < Pos; I++) {
                char Hex[8];
                std::snprintf(Hex, sizeof Hex, "\\x%02X", static_cast<unsigned char>(Text[I]));
                Out += Hex;
            }
        }
    }
    return Out;
}

std::string EscapeShort(std::string_view Text, bool Quote) {
    std::size_t Pos = 0, Characters = 0;
    uint32_t C = 0;
    // The limit applies before escaping, so the result may be longer: 80 newlines become 160
    // characters.
    while (Pos < Text.size() && Characters < MessageQuoteMost) {
        DecodeUtf8(Text, Pos, C); // a bad byte counts as one character
        Characters++;
    }
    const bool Cut = Pos < Text.size();
    std::string Out = Quote ? "'" : "";
    // Pos stands on a character boundary, so the cut never splits a multi-byte character.
    Out += EscapeSetting(std::string(Text.substr(0, Pos)));
    if (Cut) Out += "...";
    if (Quote) Out += '\'';
    if (Cut) Out += " (" + std::to_string(Text.size()) + " bytes)";
    return Out;
}

bool ReadSettings(const std::function<const char*(const char*)>& Lookup, SettingsRec& Out,
                  std::string& Error) {
    // Starts from the defaults, so an unset variable keeps its default. After a failure Out holds
    // whatever was read up to the bad value.
    Out = SettingsRec();
    const auto Get = [&](const char* Name) {
        const char* Value = Lookup(Name);
        return std::string(Value ? Value : "");
    };
    const auto Bad = [&](const char* Name, const std::string& Value, const char* Accepts) {
        Error = std::string(Name) + ": '" + EscapeSetting(Value) + "' is not " + Accepts;
        return false;
    };

    Out.Display = Get("DIALOGKIT_DISPLAY");
    if (!Out.Display.empty() &&
        std::find(DisplayNames.begin(), DisplayNames.end(), Out.Display) == DisplayNames.end())
        return Bad("DIALOGKIT_DISPLAY", Out.Display, OneOf(DisplayNames).c_str());

    Out.Script = Get("DIALOGKIT_SCRIPT");

    Out.Screenshot = Get("DIALOGKIT_SCREENSHOT");
    if (!Out.Screenshot.empty() && !EndsWithPng(Out.Screenshot))
        return Bad("DIALOGKIT_SCREENSHOT", Out.Screenshot, "a path ending in .png");

    Out.Trace = Get("DIALOGKIT_TRACE");

    std::string V = Get("DIALOGKIT_MOUSE");
    if (V == "none")
        Out.Mouse = false;
    else if (!V.empty() && V != "present")
        return Bad("DIALOGKIT_MOUSE", V, "present or none");

    V = Get("DIALOGKIT_HEAP");
    // Zero is accepted here. The limit is spelled out in the message, so it must change together
    // with MaxHeapSetting.
    if (!V.empty() && !WholeNumber(V, 0, MaxHeapSetting, Out.Heap))
        return Bad("DIALOGKIT_HEAP", V, "a number of bytes from 0 to 1073741824");

    V = Get("DIALOGKIT_SCALE");
    std::size_t Scale = 0;
    if (!V.empty()) {
        // An explicit "0" is refused; the automatic scale is had only by leaving the variable
        // unset.
        if (!WholeNumber(V, 1, MaxScaleSetting, Scale))
            return Bad("DIALOGKIT_SCALE", V, "a whole number from 1 to 8");
        Out.Scale = static_cast<int>(Scale);
    }

    Out.Record = Get("DIALOGKIT_RECORD");

    V = Get("DIALOGKIT_SIMD");
    if (!V.empty() && !SimdLevelNamed(V, Out.Simd)) {
        std::vector<std::string_view> Levels;
        // Built from the level table, so the message follows it when levels change.
        for (const SimdLevel Level : SimdLevels) Levels.push_back(SimdLevelName(Level));
        return Bad("DIALOGKIT_SIMD", V, OneOf(Levels).c_str());
    }
    return true;
}

} // namespace dialogkit
