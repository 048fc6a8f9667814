// trace.cpp - the layer's lines in the machine's trace, each beginning
// "dialogs ", texts quoted as the machine quotes them.
#include "machine/trace.h"
#include "dialogs/layer.h"

namespace dialogkit {
void TraceEvent(const char* Event, int Handle, const std::string* Text) {
    if (!TraceOn()) return;
    // Appended piece by piece: GCC 12 misreads a chain of + as an
    // overlapping copy (-Werror=restrict).
    std::string What(Event);
    What += ' ';
    What += std::to_string(Handle);
    if (Text) {
        What += ' ';
        What += TraceQuoted(*Text);
    }
    LayerTraceLine("dialogs", What);
}
} // namespace dialogkit
