// driver.cpp - finding, reading and checking the driver file vga16.drv.
// The file is data: a device name, its mode and its palette, in a strict
// line format (docs/driver-file.md). Anything unexpected makes it unusable.
#include "graphics/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "machine/settings.h"

namespace dialogkit {
// ---- the fixed lines of the format ----
static constexpr std::string_view DriverHeader = "dialogkit-driver 1";
static constexpr std::string_view DriverDevice = "device vga16";
static constexpr std::string_view DriverMode = "mode 640 480 16";
static constexpr std::string_view DriverEnd = "end";
static constexpr std::string_view DriverFileName = "vga16.drv";

// Value of one hex digit, or -1.
static int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

// Checks "colour N RRGGBB" for the expected index N and stores the colour.
static bool ParseColourLine(std::string_view Line, int Index, uint8_t (&Rgb)[16][3]) {
    std::string Expected = "colour " + std::to_string(Index) + " ";
    if (Line.size() != Expected.size() + 6 || Line.substr(0, Expected.size()) != Expected)
        return false;
    std::string_view Hex = Line.substr(Expected.size());
    for (int c = 0; c < 3; ++c) {
        int High = HexDigit(Hex[2 * c]), Low = HexDigit(Hex[2 * c + 1]);
        if (High < 0 || Low < 0) return false;
        Rgb[Index][c] = static_cast<uint8_t>(High * 16 + Low);
    }
    return true;
}

// A comment line: '#' then any bytes but NUL and CR.
static bool IsComment(std::string_view Line) {
    if (Line.empty() || Line[0] != '#') return false;
    for (char C : Line)
        if (C == '\0' || C == '\r') return false;
    return true;
}

// Parses the whole text: header, device, mode, colours 0..15, end, in this
// order, with comment and empty lines allowed before the end line.
bool ParseDriverText(std::string_view Text, uint8_t (&Rgb)[16][3], int* BadLine) {
    uint8_t Parsed[16][3] = {};
    int Step = 0; // 0 header, 1 device, 2 mode, 3..18 colours, 19 end, 20 done
    size_t Pos = 0;
    int Number = 0;
    const auto Bad = [&](int Line) {
        if (BadLine) *BadLine = Line;
        return false;
    };
    while (Pos < Text.size()) {
        ++Number;
        if (Step == 20) return Bad(Number); // nothing may follow the end line
        size_t Eol = Text.find('\n', Pos);
        if (Eol == std::string_view::npos) return Bad(Number); // every line ends with LF
        std::string_view Line = Text.substr(Pos, Eol - Pos);
        Pos = Eol + 1;
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (Line.empty() || IsComment(Line)) continue;
        bool Good = false;
        if (Step == 0)
            Good = Line == DriverHeader;
        else if (Step == 1)
            Good = Line == DriverDevice;
        else if (Step == 2)
            Good = Line == DriverMode;
        else if (Step <= 18)
            Good = ParseColourLine(Line, Step - 3, Parsed);
        else
            Good = Line == DriverEnd;
        if (!Good) return Bad(Number);
        ++Step;
    }
    if (Step != 20) return Bad(Number + 1);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) Rgb[i][c] = Parsed[i][c];
    return true;
}

// Reads and checks one candidate file. The file is opened without waiting
// (a FIFO must not block) and must be a regular file within the size limit.
DriverLook LoadDriverFile(const std::string& FilePath, uint8_t (&Rgb)[16][3], std::string* Why) {
    const auto Fail = [&](DriverLook Code, const std::string& Reason) {
        if (Why) *Why = Reason;
        return Code;
    };
    const auto Unreadable = [&](int Error) {
        return Fail(DriverLook::Unusable, std::string("cannot be read: ") + std::strerror(Error));
    };
    const auto TooLarge = [&] {
        return Fail(DriverLook::Unusable,
                    "larger than " + std::to_string(DriverFileLimit) + " bytes");
    };
    struct stat Info;
    if (stat(FilePath.c_str(), &Info) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? Fail(DriverLook::NotFound, "not found")
                                                     : Unreadable(errno);
    if (!S_ISREG(Info.st_mode)) return Fail(DriverLook::Unusable, "not a regular file");
    if (Info.st_size > DriverFileLimit) return TooLarge();
    int Fd = open(FilePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) return Unreadable(errno);
    // Check again on the open file: it may have changed since stat.
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size > DriverFileLimit) {
        close(Fd);
        return Fail(DriverLook::Unusable, "changed while it was opened");
    }
    // Read at most one byte past the limit, so a file that grew is caught.
    std::vector<char> Data(DriverFileLimit + 1);
    size_t Length = 0;
    while (Length < Data.size()) {
        ssize_t Got = read(Fd, Data.data() + Length, Data.size() - Length);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) {
            const int Error = errno;
            close(Fd);
            return Unreadable(Error);
        }
        if (Got == 0) break;
        Length += static_cast<size_t>(Got);
    }
    close(Fd);
    if (Length > static_cast<size_t>(DriverFileLimit)) return TooLarge();
    if (Length == 0) return Fail(DriverLook::Unusable, "empty");
    int BadLine = 0;
    if (!ParseDriverText(std::string_view(Data.data(), Length), Rgb, &BadLine))
        return Fail(DriverLook::Unusable, "malformed at line " + std::to_string(BadLine));
    return DriverLook::Found;
}

// DOS directory to host path of the driver file inside it.
std::string DriverFilePath(std::string_view Directory) {
    std::string Path(Directory);
    for (char& C : Path)
        if (C == '\\') C = '/';
    if (Path.empty() || Path == ".") return std::string(DriverFileName);
    if (Path.back() != '/') Path += '/';
    return Path + std::string(DriverFileName);
}

// The search: the given directory first, then the current directory; only
// when neither holds a file, the copy installed with the library.
DriverLook FindDriver(std::string_view Directory, const char* Installed, uint8_t (&Rgb)[16][3],
                      std::string& Why) {
    std::vector<std::string> Candidates;
    // A directory name with a NUL in it names no directory on the host.
    if (!Directory.empty() && Directory.find('\0') == std::string_view::npos)
        Candidates.push_back(DriverFilePath(Directory));
    Candidates.push_back(DriverFilePath(""));
    DriverLook Result = DriverLook::NotFound;
    Why = "driver file " + std::string(DriverFileName) + ":";
    for (std::size_t I = 0; I < Candidates.size(); ++I) {
        std::string Reason;
        const DriverLook Code = LoadDriverFile(Candidates[I], Rgb, &Reason);
        if (Code == DriverLook::Found) return DriverLook::Found;
        if (Code == DriverLook::Unusable) Result = DriverLook::Unusable;
        const bool Here = Candidates[I] == DriverFileName;
        Why += std::string(I ? "," : "") + " " + EscapeSetting(Candidates[I]) +
               (Here ? " (the current folder) " : " ") + Reason;
    }
    if (Result == DriverLook::NotFound && Installed) {
        const std::string Path = DriverFilePath(Installed);
        std::string Reason;
        const DriverLook Code = LoadDriverFile(Path, Rgb, &Reason);
        if (Code != DriverLook::Found)
            Why += ", " + EscapeSetting(Path) + " (installed with the library) " + Reason;
        return Code;
    }
    return Result;
}

} // namespace dialogkit
