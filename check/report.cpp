// report.cpp - the JUnit XML report.
#include "check/report.h"

#include <cstdio>
#include <fstream>

namespace dialogkit {
// Text as XML character data or an attribute value: the five special
// characters as entities, bytes XML cannot hold (control characters, broken
// UTF-8) as '?'.
static std::string Xml(const std::string& Text) {
    std::string Out;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >>
        // 4 is 14, so three. A stray continuation byte such as 0x82 matches none and gets 0.
        std::size_t Length = C < 0x80         ? 1
                             : (C >> 5) == 6  ? 2
                             : (C >> 4) == 14 ? 3
                             : (C >> 3) == 30 ? 4
                                              : 0;
        // The bound is tested before the loop below, which therefore never reads past the end of a
        // sequence cut short.
        bool Good = Length > 0 && I + Length <= Text.size();
        for (std::size_t K = 1; Good && K < Length; ++K)
            Good = (static_cast<unsigned char>(Text[I + K]) >> 6) == 2;
        if (!Good || (C < 32 && C != '\t' && C != '\n' && C != '\r')) {
            Out += '?';
            continue;
        }
        switch (C) {
        case '&':
            Out += "&amp;";
            break;
        case '<':
            Out += "&lt;";
            break;
        case '>':
            Out += "&gt;";
            break;
        case '"':
            Out += "&quot;";
            break;
        case '\'':
            Out += "&apos;";
            break;
        default:
            Out.append(Text, I, Length);
            I += Length - 1;
        }
    }
    return Out;
}

bool WriteJUnit(const std::string& File, const std::string& Suite,
                const std::vector<CheckCase>& Cases, double Seconds) {
    std::size_t Failures = 0;
    // Counted ahead of the writing, since the totals stand in the opening tags.
    for (const CheckCase& C : Cases) Failures += !C.Passed;
    char Time[32];
    std::snprintf(Time, sizeof Time, "%.3f", Seconds);
    // A failed open is not tested here: the stream stays in its failed state, the writes do
    // nothing, and the return value tells.
    std::ofstream Out(File, std::ios::binary);
    Out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites tests=\"" << Cases.size() << "\" failures=\"" << Failures << "\">\n"
        << "  <testsuite name=\"" << Xml(Suite) << "\" tests=\"" << Cases.size() << "\" failures=\""
        << Failures << "\" errors=\"0\" time=\"" << Time << "\">\n";
    for (const CheckCase& C : Cases) {
        Out << "    <testcase classname=\"" << Xml(Suite) << "\" name=\"" << Xml(C.Name) << "\"";
        if (C.Passed) {
            Out << "/>\n";
            continue;
        }
        Out << ">\n      <failure message=\"" << Xml(C.Result) << "\">" << Xml(C.Detail)
            << "</failure>\n    </testcase>\n";
    }
    Out << "  </testsuite>\n</testsuites>\n";
    // Flushed before the state is read, so an error in writing out the last buffered text also
    // gives false.
    return static_cast<bool>(Out.flush());
}
} // namespace dialogkit
