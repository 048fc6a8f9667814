// driver.h - finding and checking the driver file vga16.drv. Internal to
// graphics/; the format is described in docs/driver-file.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogkit {
// The largest driver file accepted, in bytes.
constexpr long DriverFileLimit = 4096;

// What a look for the driver file came to; InitGraph turns it into the
// graphics library's result code (GraphOk, GraphDriverNotFound,
// GraphInvalidDriver).
enum class DriverLook { Found, NotFound, Unusable };

// Checks the text of a driver file; on success fills Rgb and returns true.
// On failure BadLine (when given) gets the line found wrong, from 1: a line
// out of place or cut off, or the line after the last when the end is
// missing.
bool ParseDriverText(std::string_view Text, uint8_t (&Rgb)[16][3], int* BadLine = nullptr);

// Reads and checks the driver file at FilePath. Returns Found (palette in
// Rgb), NotFound when there is no entry of that name, and Unusable for an
// entry that cannot be used. Why (when given)
// gets the reason on failure: "not found", "not a regular file", "larger
// than 4096 bytes", "cannot be read: ...", "malformed at line N".
DriverLook LoadDriverFile(const std::string& FilePath, uint8_t (&Rgb)[16][3],
                          std::string* Why = nullptr);

// The file name to try inside a DOS-style directory: backslashes become
// slashes, "" and "." give the plain name.
std::string DriverFilePath(std::string_view Directory);

// Looks in Directory, then in the current directory ("" = the current one
// only), and loads the first usable file; only when neither holds a file, the
// one in Installed (the folder installed with the library; null: none).
// Returns Found, NotFound (no file anywhere) or Unusable (a file was there
// but none could be used). On failure Why gets one line naming each place
// looked in and what was wrong there.
DriverLook FindDriver(std::string_view Directory, const char* Installed, uint8_t (&Rgb)[16][3],
                      std::string& Why);

} // namespace dialogkit
