// report.h - what one check found, case by case, and its JUnit XML form.
#pragma once
#include <string>
#include <vector>

namespace dialogkit {
struct CheckCase {
    std::string Name; // the shot's name, or "exit code"
    bool Passed = false;
    std::string Result; // "same", "differs: ...", "new", "missing", ...
    std::string Detail; // for a failure: what the report shows under it
};

// The JUnit XML report: one test suite named Suite, one test case a shot
// and one for the exit code. False when File cannot be written.
bool WriteJUnit(const std::string& File, const std::string& Suite,
                const std::vector<CheckCase>& Cases, double Seconds);
} // namespace dialogkit
