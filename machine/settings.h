// settings.h - the machine's settings, from the environment.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cpu/level.h"

namespace dialogkit {
// ---- the settings of this run (defaults until MachineBegin reads them) ----
struct SettingsRec {
    std::string Display;       // DIALOGKIT_DISPLAY, "" for the default
    std::string Script;        // DIALOGKIT_SCRIPT, "" for none
    std::string Screenshot;    // DIALOGKIT_SCREENSHOT, "" for none
    std::string Trace;         // DIALOGKIT_TRACE, "" for none
    bool Mouse = true;         // DIALOGKIT_MOUSE: present (true) or none
    std::size_t Heap = 524288; // DIALOGKIT_HEAP, bytes
    int Scale = 0;             // DIALOGKIT_SCALE 1..8; 0: the largest that fits the desktop
    std::string Record;        // DIALOGKIT_RECORD, "" for none
    // DIALOGKIT_SIMD: the processor level of the fast forms, capped at the
    // host's when the start-up sets it; the highest by default.
    SimdLevel Simd = SimdLevel::Avx512;
};
extern SettingsRec Settings;

// The largest heap DIALOGKIT_HEAP may ask for.
constexpr std::size_t MaxHeapSetting = 1073741824;
// The largest window scale DIALOGKIT_SCALE may ask for.
constexpr int MaxScaleSetting = 8;

// The values DIALOGKIT_DISPLAY accepts, in the order its message names
// them: the backends this build has, which the start-up gives before the
// settings are read.
extern std::vector<std::string_view> DisplayNames;

// Reads every setting through Lookup (the environment in a run; null or ""
// means not set). False on the first bad value, with Error as one line that
// names the variable and what it accepts.
bool ReadSettings(const std::function<const char*(const char*)>& Lookup, SettingsRec& Out,
                  std::string& Error);

// A setting's value as an error message shows it, on one line and harmless
// to a terminal: printable text as it is, a backslash doubled, and control
// characters, C1 controls and bytes that are not UTF-8 as \n, \r, \t or \xHH.
std::string EscapeSetting(const std::string& Value);

// Text a message quotes (a script's word, a shot's name), escaped as above
// and at most MessageQuoteMost characters of it: a longer text is cut there
// and its length said, as in 'abc...' (16777216 bytes). In quotes when
// Quote is set.
constexpr std::size_t MessageQuoteMost = 80;
std::string EscapeShort(std::string_view Text, bool Quote);

// The folder a path names its file in, with its slash ("" for the current
// folder): where a setting's file goes, and what is beside it.
std::string FolderOf(const std::string& Path);

} // namespace dialogkit
