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
#include <string>
#include <vector>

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

// A big-endian word, as every number in a PNG file is written.
static void PutWord(std::vector<uint8_t>& Out, uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Out.push_back(static_cast<uint8_t>(Value >> Shift));
}

// One chunk: length, type, data, and the CRC of type and data.
static void PutChunk(std::vector<uint8_t>& Out, const char (&Type)[5], const uint8_t* Data,
                     std::size_t Size) {
    PutWord(Out, static_cast<uint32_t>(Size));
    const std::size_t TypeAt = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    Out.insert(Out.end(), Data, Data + Size);
    const uLong Crc = crc32(0, Out.data() + TypeAt, static_cast<uInt>(4 + Size));
    PutWord(Out, static_cast<uint32_t>(Crc));
}

// The image data before deflate: each row as the filter byte and the pixel
// pairs (indices masked to 0..15, so the file never names a missing entry;
// the left pixel in the high half of its byte), less the row above. The
// screen's flat areas and repeated rows become long runs of zero bytes,
// which zlib's run-length strategy packs as well as a full search does here
// at a fraction of the time (the demonstration screen in about 1.5 KB).
static std::vector<uint8_t> FilteredRows() {
    std::vector<uint8_t> Rows((RowBytes + 1) * ScreenHeight);
    uint8_t Above[RowBytes] = {};
    const uint8_t* Pixels = VideoFramebuffer();
    for (int Y = 0; Y < ScreenHeight; ++Y) {
        const uint8_t* Source = Pixels + Y * ScreenWidth;
        uint8_t* Row = Rows.data() + Y * (RowBytes + 1);
        Row[0] = FilterUp;
        for (std::size_t X = 0; X < RowBytes; ++X) {
            const auto Pair =
                static_cast<uint8_t>((Source[2 * X] & 15) << 4 | (Source[2 * X + 1] & 15));
            Row[1 + X] = static_cast<uint8_t>(Pair - Above[X]);
            Above[X] = Pair;
        }
    }
    return Rows;
}

// The image data as a zlib stream; false when zlib fails.
static bool Deflate(const std::vector<uint8_t>& Rows, std::vector<uint8_t>& Out) {
    z_stream Stream{};
    if (deflateInit2(&Stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    Out.resize(deflateBound(&Stream, static_cast<uLong>(Rows.size())));
    Stream.next_in = const_cast<Bytef*>(Rows.data());
    Stream.avail_in = static_cast<uInt>(Rows.size());
    Stream.next_out = Out.data();
    Stream.avail_out = static_cast<uInt>(Out.size());
    const bool Ok = deflate(&Stream, Z_FINISH) == Z_STREAM_END;
    Out.resize(Stream.total_out);
    deflateEnd(&Stream);
    return Ok;
}

// Writes the image into an open file; false when it cannot be made or
// written (errno then says why, when the file was at fault).
static bool WritePngStream(FILE* File) {
    std::vector<uint8_t> Compressed;
    if (!Deflate(FilteredRows(), Compressed)) return false;
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> Png(Signature, Signature + 8);
    Png.reserve(Compressed.size() + 128);
    // Width, height, 4 bits an index, colour type 3 (palette), deflate,
    // adaptive filtering, no interlace.
    std::vector<uint8_t> Header;
    PutWord(Header, ScreenWidth);
    PutWord(Header, ScreenHeight);
    Header.insert(Header.end(), {4, 3, 0, 0, 0});
    PutChunk(Png, "IHDR", Header.data(), Header.size());
    PutChunk(Png, "PLTE", &VideoPalette()[0][0], 16 * 3);
    PutChunk(Png, "IDAT", Compressed.data(), Compressed.size());
    PutChunk(Png, "IEND", nullptr, 0);
    return std::fwrite(Png.data(), 1, Png.size(), File) == Png.size();
}

// Writes the screenshot. A regular file (or a new one) is written under a
// temporary name of its own in the same folder (unique, so two runs writing
// the same screenshot at once never share one, and no file of another name
// is touched) and renamed into place, so a failed write leaves the old file
// as it was and nothing half-written; anything else (a device, a pipe) is
// written directly and never removed. The new file gets the mode a newly
// created file gets (0666 less the umask).
bool VideoWritePng(const char* Path, std::string* Why) {
    const auto Fail = [&](int Error) {
        if (Why) *Why = Error ? std::strerror(Error) : "the image could not be written";
        return false;
    };
    if (Path == nullptr || *Path == '\0') return Fail(ENOENT);
    struct stat Info;
    const bool Direct = stat(Path, &Info) == 0 && !S_ISREG(Info.st_mode);
    if (Direct && S_ISDIR(Info.st_mode)) return Fail(EISDIR);
    std::string Temporary;
    FILE* File = nullptr;
    if (Direct) {
        File = std::fopen(Path, "wb");
    } else {
        Temporary = FolderOf(Path) + ".dialogkit-shot-XXXXXX";
        const int Fd = mkostemp(Temporary.data(), O_CLOEXEC);
        if (Fd >= 0) {
            const mode_t Mask = umask(0);
            umask(Mask);
            fchmod(Fd, 0666 & ~Mask);
            File = fdopen(Fd, "wb");
            if (File == nullptr) {
                const int Error = errno;
                close(Fd);
                unlink(Temporary.c_str());
                return Fail(Error);
            }
        }
    }
    if (File == nullptr) return Fail(errno);
    errno = 0;
    bool Ok = WritePngStream(File);
    int Error = errno;
    if (std::fclose(File) != 0) {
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
