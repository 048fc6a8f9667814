// driver.h - finding and checking the driver file vga16.drv. Internal to
// graphics/; the format is described in docs/driver-file.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogkit {
// The largest driver file accepted, in bytes.
constexpr long DriverFileLimit = 4096;

// Checks the text of a driver file; on success fills Rgb and returns true.
// On failure BadLine (when given) gets the line found wrong, from 1: a line
// out of place or cut off, or the line after the last when the end is
// missing.
bool ParseDriverText(std::string_view Text, uint8_t (&Rgb)[16][3], int* BadLine = nullptr);

// Reads and checks the driver file at FilePath. Returns GraphOk (palette in
// Rgb), GraphDriverNotFound when there is no entry of that name, and
// GraphInvalidDriver for an entry that cannot be used. Why (when given)
// gets the reason on failure: "not found", "not a regular file", "larger
// than 4096 bytes", "cannot be read: ...", "malformed at line N".
int16_t LoadDriverFile(const std::string& FilePath, uint8_t (&Rgb)[16][3],
                       std::string* Why = nullptr);

// The file name to try inside a DOS-style directory: backslashes become
// slashes, "" and "." give the plain name.
std::string DriverFilePath(std::string_view Directory);

// Looks in Directory, then in the current directory ("" = the current one
// only), and loads the first usable file. Returns GraphOk,
// GraphDriverNotFound (no file anywhere) or GraphInvalidDriver (a file was
// there but none could be used). On failure Why gets one line naming each
// place looked in and what was wrong there.
int16_t FindDriver(std::string_view Directory, uint8_t (&Rgb)[16][3], std::string& Why);

} // namespace dialogkit
