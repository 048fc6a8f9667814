// trace.cpp - the layer's lines in the machine's trace, each beginning
// "dialogs ", texts quoted with backslash escapes so a line stays one line.
#include <cstdio>

#include "dialogs/layer.h"
#include "machine/trace.h"

namespace dialogkit {
void TraceEvent(const char* Event, int Handle, const std::string* Text) {
    if (!TraceOn()) return;
    std::string Line = "dialogs ";
    Line += Event;
    Line += ' ';
    Line += std::to_string(Handle);
    if (Text) {
        Line += " \"";
        for (unsigned char Ch : *Text) {
            if (Ch == '"' || Ch == '\\') {
                Line += '\\';
                Line += static_cast<char>(Ch);
            } else if (Ch < 32 || Ch >= 127) {
                char Hex[8];
                std::snprintf(Hex, sizeof Hex, "\\x%02X", Ch);
                Line += Hex;
            } else {
                Line += static_cast<char>(Ch);
            }
        }
        Line += '"';
    }
    TraceLine(Line);
}
} // namespace dialogkit
