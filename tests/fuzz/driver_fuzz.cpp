// driver_fuzz.cpp - the driver-file parser and the file check against any
// bytes, compared with a reading of the format of its own:
//   - every line ends with LF, one CR before it is allowed;
//   - empty lines and comment lines ('#', then no NUL and no CR) may stand
//     anywhere before the end line, nothing at all after it;
//   - the other lines are exactly "dialogkit-driver 1", "device vga16",
//     "mode 640 480 16", "colour N RRGGBB" for N = 0 to 15 in order, "end".
// A refused text leaves the palette untouched; the same bytes as a file get
// the same answer, and a file over the size limit is refused whatever it
// holds. The directory-name conversion gets the input as a name too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dialogkit/graph.h"
#include "graphics/driver.h"
#include "tests/fuzz/fuzz_input.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// Value of one hex digit, or -1.
static int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// The format as the comment above states it; fills Rgb when it accepts.
static bool ReferenceParse(std::string_view Text, uint8_t (&Rgb)[16][3]) {
    static const std::string_view Fixed[] = {"dialogkit-driver 1", "device vga16",
                                             "mode 640 480 16"};
    int Expect = 0; // 0-2 fixed lines, 3-18 colours, 19 end, 20 nothing more
    while (!Text.empty()) {
        if (Expect == 20) return false;
        const std::size_t Lf = Text.find('\n');
        if (Lf == std::string_view::npos) return false;
        std::string_view Line = Text.substr(0, Lf);
        Text.remove_prefix(Lf + 1);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (Line.empty()) continue;
        if (Line[0] == '#' && Line.find('\0') == std::string_view::npos &&
            Line.find('\r') == std::string_view::npos)
            continue;
        if (Expect < 3) {
            if (Line != Fixed[Expect]) return false;
        } else if (Expect < 19) {
            const int Index = Expect - 3;
            const std::string Prefix = "colour " + std::to_string(Index) + " ";
            if (Line.substr(0, Prefix.size()) != Prefix) return false;
            const std::string_view Hex = Line.substr(Prefix.size());
            if (Hex.size() != 6) return false;
            for (int Part = 0; Part < 3; ++Part) {
                const int High = HexValue(Hex[2 * Part]), Low = HexValue(Hex[2 * Part + 1]);
                if (High < 0 || Low < 0) return false;
                Rgb[Index][Part] = static_cast<uint8_t>(High << 4 | Low);
            }
        } else if (Line != "end") {
            return false;
        }
        ++Expect;
    }
    return Expect == 20;
}

// A file in memory whose path the driver loader can open, made once.
static int DriverFd = -1;
static std::string DriverFdPath;

static bool OpenMemoryFile() {
    if (DriverFd >= 0) return true;
    DriverFd = memfd_create("vga16.drv", MFD_CLOEXEC);
    if (DriverFd < 0) return false;
    DriverFdPath = "/proc/self/fd/" + std::to_string(DriverFd);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);

    // The parser against the reading above; a refusal writes nothing.
    uint8_t Rgb[16][3], Want[16][3];
    std::memset(Rgb, 0x5A, sizeof Rgb);
    std::memset(Want, 0x5A, sizeof Want);
    const bool Accepted = ParseDriverText(Text, Rgb);
    const bool Expected = ReferenceParse(Text, Want);
    FUZZ_CHECK(Accepted == Expected, Accepted);
    if (!Accepted) std::memset(Want, 0x5A, sizeof Want);
    FUZZ_CHECK(std::memcmp(Rgb, Want, sizeof Rgb) == 0, Accepted);

    // The same bytes as a file.
    if (OpenMemoryFile()) {
        FUZZ_CHECK(ftruncate(DriverFd, 0) == 0, errno);
        FUZZ_CHECK(pwrite(DriverFd, Data, Size, 0) == static_cast<ssize_t>(Size), errno);
        uint8_t FromFile[16][3];
        std::memset(FromFile, 0x5A, sizeof FromFile);
        const DriverLook Code = LoadDriverFile(DriverFdPath, FromFile);
        const bool Fits = Size <= static_cast<std::size_t>(DriverFileLimit);
        FUZZ_CHECK(Code == (Accepted && Fits ? DriverLook::Found : DriverLook::Unusable),
                   static_cast<int>(Code));
        if (Code == DriverLook::Found) FUZZ_CHECK(std::memcmp(FromFile, Want, sizeof Want) == 0, 0);
    }

    // The input as a DOS directory name: a host path to the file inside it.
    const std::string Path = DriverFilePath(Text);
    FUZZ_CHECK(Path.find('\\') == std::string::npos, Path.size());
    FUZZ_CHECK(Path == "vga16.drv" ||
                   (Path.size() >= 10 && Path.compare(Path.size() - 10, 10, "/vga16.drv") == 0),
               Path.size());
    return 0;
}
