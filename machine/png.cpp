// png.cpp - screenshots: the framebuffer as a 640 x 480, 4-bit indexed-colour
// PNG whose 16-entry palette is the device palette.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/video.h"

namespace dialogkit {
// Writes the image into an open file; false on any libpng error.
// Sixteen colours fit four bits a pixel, two pixels a byte. Each row is
// stored as its difference from the row above (PNG's "up" filter): the
// screen's flat areas and repeated rows become long runs of zero bytes,
// which zlib's run-length strategy packs as well as a full search does here
// at a fraction of the time (the demonstration screen in about 1.5 KB).
static bool WritePngStream(FILE* File) {
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (Png == nullptr) return false;
    png_infop Info = png_create_info_struct(Png);
    if (Info == nullptr) {
        png_destroy_write_struct(&Png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives here.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_init_io(Png, File);
    png_set_IHDR(Png, Info, ScreenWidth, ScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(Png, Z_RLE);
    png_set_compression_level(Png, 1);
    png_color Colours[16];
    const uint8_t(&Rgb)[16][3] = VideoPalette();
    for (int i = 0; i < 16; ++i) {
        Colours[i].red = Rgb[i][0];
        Colours[i].green = Rgb[i][1];
        Colours[i].blue = Rgb[i][2];
    }
    png_set_PLTE(Png, Info, Colours, 16);
    png_write_info(Png, Info);
    // Indices are masked to 0..15 so the file never names a missing entry;
    // the left pixel of each pair goes in the high half of its byte.
    static_assert(ScreenWidth % 2 == 0, "a row is whole bytes of pixel pairs");
    const uint8_t* Pixels = VideoFramebuffer();
    static uint8_t Row[ScreenWidth / 2];
    for (int y = 0; y < ScreenHeight; ++y) {
        const uint8_t* Source = Pixels + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth / 2; ++x)
            Row[x] = static_cast<uint8_t>((Source[2 * x] & 15) << 4 | (Source[2 * x + 1] & 15));
        png_write_row(Png, Row);
    }
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

// The folder a path names its file in, with its slash ("" for the current).
static std::string FolderOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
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
