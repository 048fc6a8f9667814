// png.cpp - screenshots: the framebuffer as a 640 x 480, 4-bit indexed-colour
// PNG whose 16-entry palette is the device palette. The file's chunks are
// laid out here; zlib deflates the image data and sums the chunks' CRCs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "machine/output.h"
#include "machine/settings.h"
#include "machine/video.h"

namespace dialogkit {
// Sixteen colours fit four bits a pixel, two pixels a byte: a row of the
// image data is its filter byte and 320 bytes.
static_assert(ScreenWidth % 2 == 0, "a row is whole bytes of pixel pairs");
constexpr std::size_t RowBytes = ScreenWidth / 2;
// PNG's "up" filter: each byte is stored as its difference from the byte
// above it.
constexpr uint8_t FilterUp = 2;

// Where a screenshot is built, kept from one to the next for the whole run:
// zlib's state (reset, not made again, for each shot), the filtered rows and
// the file's bytes. Made and freed for every shot, they cost a handful of
// heap calls and fresh pages that fault in one by one, together more than
// deflating the screen. Shots may come from more than one thread (a script,
// a host key, the end of the run): one at a time.
namespace {
constexpr std::size_t ImageDataBytes = (RowBytes + 1) * ScreenHeight;
struct Encoder {
    std::mutex Lock;
    bool Ready = false; // Stream holds zlib's state
    z_stream Stream{};
    uint8_t Rows[ImageDataBytes];
    std::vector<uint8_t> File; // room for the largest file, made once
    std::size_t FileBytes = 0; // the last file's length
};
} // namespace
static Encoder Shots;

// The mode bits a new file does not get, read once at start (only the
// main thread runs then, so nothing is created while the mask is cleared
// to read it).
static mode_t ReadCreationMask() {
    const mode_t Mask = umask(0);
    umask(Mask);
    return Mask;
}
static const mode_t CreationMask = ReadCreationMask();

// A big-endian word at Out, as every number in a PNG file is written.
static void PutWord(uint8_t* Out, uint32_t Value) {
    for (int i = 0; i < 4; ++i) Out[i] = static_cast<uint8_t>(Value >> (24 - 8 * i));
}

// The chunk at Out whose Size bytes of data already follow its first 8
// bytes: its length and type put before them, its CRC (of type and data)
// after them. Returns the end of the chunk.
static uint8_t* CloseChunk(uint8_t* Out, const char (&Type)[5], std::size_t Size) {
    PutWord(Out, static_cast<uint32_t>(Size));
    std::memcpy(Out + 4, Type, 4);
    PutWord(Out + 8 + Size, static_cast<uint32_t>(crc32(0, Out + 4, static_cast<uInt>(4 + Size))));
    return Out + 12 + Size;
}

// One chunk at Out with a copy of Size bytes from Data; the chunk's end.
static uint8_t* PutChunk(uint8_t* Out, const char (&Type)[5], const uint8_t* Data,
                         std::size_t Size) {
    if (Size != 0) std::memcpy(Out + 8, Data, Size);
    return CloseChunk(Out, Type, Size);
}

// The image data before deflate: each row as the filter byte and the pixel
// pairs (indices masked to 0..15, so the file never names a missing entry;
// the left pixel in the high half of its byte), less the row above. The
// screen's flat areas and repeated rows become long runs of zero bytes,
// which zlib's run-length strategy packs as well as a full search does here
// at a fraction of the time (the demonstration screen in about 1.5 KB).
static void FilterRows(uint8_t (&Rows)[ImageDataBytes]) {
    uint8_t Above[RowBytes] = {};
    const uint8_t* Pixels = VideoFramebuffer();
    for (int Y = 0; Y < ScreenHeight; ++Y) {
        const uint8_t* Source = Pixels + Y * ScreenWidth;
        uint8_t* Row = Rows + Y * (RowBytes + 1);
        Row[0] = FilterUp;
        for (std::size_t X = 0; X < RowBytes; ++X) {
            const auto Pair =
                static_cast<uint8_t>((Source[2 * X] & 15) << 4 | (Source[2 * X + 1] & 15));
            Row[1 + X] = static_cast<uint8_t>(Pair - Above[X]);
            Above[X] = Pair;
        }
    }
}

// The whole file in E.File; false when zlib fails. E.Lock is held.
static bool EncodePng(Encoder& E) {
    // Signature, IHDR and PLTE chunks, the IDAT chunk's 12 bytes, IEND.
    constexpr std::size_t Framing = 8 + (12 + 13) + (12 + 16 * 3) + 12 + 12;
    if (!E.Ready) {
        if (deflateInit2(&E.Stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
        E.Ready = true;
        E.File.resize(Framing + deflateBound(&E.Stream, static_cast<uLong>(ImageDataBytes)));
    } else if (deflateReset(&E.Stream) != Z_OK) {
        return false;
    }
    FilterRows(E.Rows);
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t* Out = E.File.data();
    std::memcpy(Out, Signature, 8);
    // Width, height, 4 bits an index, colour type 3 (palette), deflate,
    // adaptive filtering, no interlace.
    uint8_t Header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 0, 0, 0};
    PutWord(Header, ScreenWidth);
    PutWord(Header + 4, ScreenHeight);
    Out = PutChunk(Out + 8, "IHDR", Header, sizeof Header);
    Out = PutChunk(Out, "PLTE", &VideoPalette()[0][0], 16 * 3);
    // The image data deflated straight into its chunk.
    E.Stream.next_in = E.Rows;
    E.Stream.avail_in = static_cast<uInt>(ImageDataBytes);
    E.Stream.next_out = Out + 8;
    E.Stream.avail_out = static_cast<uInt>(E.File.data() + E.File.size() - 24 - Out);
    if (deflate(&E.Stream, Z_FINISH) != Z_STREAM_END) return false;
    Out = CloseChunk(Out, "IDAT", E.Stream.total_out);
    Out = CloseChunk(Out, "IEND", 0);
    E.FileBytes = static_cast<std::size_t>(Out - E.File.data());
    return true;
}

// Size bytes from Data written to Fd; false with errno set when they
// cannot all be.
static bool WriteAll(int Fd, const uint8_t* Data, std::size_t Size) {
    while (Size > 0) {
        const ssize_t Done = write(Fd, Data, Size);
        if (Done < 0 && errno == EINTR) continue;
        if (Done <= 0) {
            if (Done == 0) errno = ENOSPC;
            return false;
        }
        Data += Done;
        Size -= static_cast<std::size_t>(Done);
    }
    return true;
}

// Writes the image into an open file; false when it cannot be made or
// written (errno then says why, when the file was at fault).
static bool WritePngStream(int Fd) {
    const std::lock_guard<std::mutex> Hold(Shots.Lock);
    return EncodePng(Shots) && WriteAll(Fd, Shots.File.data(), Shots.FileBytes);
}

// Writes the screenshot. A regular file (or a new one) is written under a
// temporary name of its own in the same folder (unique, so two runs writing
// the same screenshot at once never share one, and no file of another name
// is touched) and renamed into place, so a failed write leaves the old file
// as it was and nothing half-written; anything else (a device, a pipe) is
// written directly and never removed, and a named pipe nobody reads is
// refused rather than waited for. An existing file that may not be written
// is refused as a direct write would be; a symbolic link is written through,
// its target replaced, never the link. The new file gets the mode a newly
// created file gets (0666 less the umask the process started with).
bool VideoWritePng(const char* Path, std::string* Why) {
    const auto Fail = [&](int Error) {
        if (Why) *Why = Error ? std::strerror(Error) : "the image could not be written";
        return false;
    };
    if (Path == nullptr || *Path == '\0') return Fail(ENOENT);
    // What Path names: a symbolic link is followed, and its target's path
    // worked out, only when Path is one; a plain file or a new one (nearly
    // every shot) costs one lstat, not a walk of every folder on the path.
    struct stat Info;
    bool Exists = lstat(Path, &Info) == 0;
    const bool Link = Exists && S_ISLNK(Info.st_mode);
    if (Link) Exists = stat(Path, &Info) == 0;
    // A link to nothing yet: the file is made where it points.
    const bool Dangling = Link && !Exists;
    const bool Direct = (Exists && !S_ISREG(Info.st_mode)) || Dangling;
    if (Exists && S_ISDIR(Info.st_mode)) return Fail(EISDIR);
    if (Exists && !Direct && access(Path, W_OK) != 0) return Fail(errno);
    std::string Target = Path;
    if (char* Resolved = Link && !Direct ? realpath(Path, nullptr) : nullptr) {
        Target = Resolved;
        std::free(Resolved);
    }
    Path = Target.c_str();
    std::string Temporary;
    int Fd = -1;
    if (Direct) {
        Fd = OpenOutputFd(Path);
    } else {
        Temporary = FolderOf(Path) + ".dialogkit-shot-XXXXXX";
        Fd = mkostemp(Temporary.data(), O_CLOEXEC);
        if (Fd >= 0) fchmod(Fd, 0666 & ~CreationMask);
    }
    if (Fd < 0) return Fail(errno);
    errno = 0;
    bool Ok = WritePngStream(Fd);
    int Error = errno;
    if (close(Fd) != 0) {
        if (Ok) Error = errno;
        Ok = false;
    }
    if (Direct) return Ok || Fail(Error);
    if (Ok && std::rename(Temporary.c_str(), Path) != 0) {
        Error = errno;
        Ok = false;
    }
    if (!Ok) unlink(Temporary.c_str());
    return Ok || Fail(Error);
}

} // namespace dialogkit
