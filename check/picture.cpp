// picture.cpp - a small PNG reader and writer over zlib. The machine's own
// screenshot writer (machine/png.cpp) writes the framebuffer only and
// belongs to the virtual PC; this host tool keeps its own, which reads what
// any tool may have written into a folder of expected pictures.
#include "check/picture.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dialogkit {
// Decodes PNG bytes into 8-bit RGBA and encodes RGBA back into PNG. DecodePicture walks the
// chunks, checks their CRCs and gathers the header, the palette and the compressed data, then
// passes these through Inflate, Unfilter and ToRgba in that order. The header is checked before
// any size is computed from it, so its limits bound the later allocations. WritePicture produces a
// single form, unfiltered RGB rows in one IDAT chunk. Failures come back as false with the reason
// in Error. The pixel accessors expect coordinates inside the picture.
uint32_t Picture::At(int X, int Y) const {
    const uint8_t* P = &Rgba[(static_cast<std::size_t>(Y) * Width + X) * 4];
    return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | P[3];
}

// Makes the pixel opaque whatever its alpha was before.
void Picture::Set(int X, int Y, uint8_t R, uint8_t G, uint8_t B) {
    uint8_t* P = &Rgba[(static_cast<std::size_t>(Y) * Width + X) * 4];
    P[0] = R, P[1] = G, P[2] = B, P[3] = 255;
}

// The largest picture read: well above any screen, well below what would
// exhaust the memory.
constexpr uint64_t MaxPixels = 64ull * 1024 * 1024;
static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers with the high byte first. Each byte is widened to uint32_t before the
// shift, as a byte of 0x80 or more shifted by 24 would not fit an int.
static uint32_t Word(const uint8_t* P) {
    return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | P[3];
}

// ---- reading ----
// What the header says.
struct Header {
    uint32_t Width = 0, Height = 0;
    int Depth = 0, Type = 0, Channels = 0;
};

// Fills H and accepts only forms the rest of the decoder handles. The returns use the comma
// operator: Error is assigned, then false is returned.
static bool CheckHeader(const uint8_t* Data, uint32_t Size, Header& H, std::string& Error) {
    if (Size != 13) return Error = "bad IHDR chunk", false;
    H.Width = Word(Data), H.Height = Word(Data + 4), H.Depth = Data[8], H.Type = Data[9];
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32. 8192 x 8192 is
    // exactly the limit and still passes. The limit also keeps each side within an int and the row
    // data within zlib's 32-bit counts.
    if (H.Width == 0 || H.Height == 0 || uint64_t{H.Width} * H.Height > MaxPixels)
        return Error =
                   "size " + std::to_string(H.Width) + "x" + std::to_string(H.Height) + " not read",
               false;
    if (Data[10] != 0 || Data[11] != 0) return Error = "unknown compression or filter", false;
    if (Data[12] != 0) return Error = "interlaced PNGs are not read", false;
    const int D = H.Depth;
    const bool Small = D == 1 || D == 2 || D == 4 || D == 8;
    // A permitted pair of type and depth returns from its case; a break leads to the shared
    // refusal below. Type 2 at depth 4, for example, is refused.
    switch (H.Type) {
    case 0:
        H.Channels = 1;
        if (!Small && D != 16) break;
        return true;
    case 3:
        H.Channels = 1;
        if (!Small) break;
        return true;
    case 2:
        H.Channels = 3;
        if (D != 8 && D != 16) break;
        return true;
    case 4:
        H.Channels = 2;
        if (D != 8 && D != 16) break;
        return true;
    case 6:
        H.Channels = 4;
        if (D != 8 && D != 16) break;
        return true;
    default:
        break;
    }
    return Error = "colour type " + std::to_string(H.Type) + " at depth " + std::to_string(D) +
                   " is not a PNG form",
           false;
}

// Inflates exactly Size bytes of filtered rows.
static bool Inflate(const std::vector<uint8_t>& In, std::vector<uint8_t>& Out, std::string& Error) {
    z_stream S{};
    if (inflateInit(&S) != Z_OK) return Error = "zlib failed", false;
    // The cast is there because zlib declares next_in without const; inflate only reads from it.
    S.next_in = const_cast<Bytef*>(In.data());
    S.avail_in = static_cast<uInt>(In.size());
    S.next_out = Out.data();
    S.avail_out = static_cast<uInt>(Out.size());
    // The output buffer already has its full size, so one call with Z_FINISH must reach the end of
    // the stream. A longer stream runs out of room and does not return Z_STREAM_END; a shorter one
    // fails the test of total_out.
    const int Result = inflate(&S, Z_FINISH);
    const bool Full = S.total_out == Out.size();
    inflateEnd(&S);
    if (Result != Z_STREAM_END || !Full) return Error = "damaged or short image data", false;
    return true;
}

// Picks whichever of left, above and above-left is nearest to A + B - C, with ties going to A and
// then B. For A = 10, B = 20, C = 15 the estimate is 15, the distances are 5, 5 and 0, and C is
// chosen.
static uint8_t Paeth(int A, int B, int C) {
    const int P = A + B - C, Pa = std::abs(P - A), Pb = std::abs(P - B), Pc = std::abs(P - C);
    return static_cast<uint8_t>(Pa <= Pb && Pa <= Pc ? A : Pb <= Pc ? B : C);
}

// Undoes the five row filters in place; Rows holds each row's filter byte
// and RowBytes of data.
static bool Unfilter(std::vector<uint8_t>& Rows, std::size_t RowBytes, uint32_t Height, int Bpp,
                     std::string& Error) {
    // Null for the first row, whose missing upper neighbours count as 0. Rows go from top to
    // bottom because each one is restored from the finished row above it.
    const uint8_t* Above = nullptr;
    for (uint32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = &Rows[Y * (RowBytes + 1)];
        const uint8_t Filter = Row[0];
        uint8_t* P = Row + 1;
        for (std::size_t I = 0; I < RowBytes; ++I) {
            // The neighbour on the left is Bpp bytes back, the same channel of the previous pixel;
            // the first Bpp bytes of a row have none and use 0.
            const int A = I >= static_cast<std::size_t>(Bpp) ? P[I - Bpp] : 0;
            const int B = Above ? Above[I] : 0;
            const int C = Above && I >= static_cast<std::size_t>(Bpp) ? Above[I - Bpp] : 0;
            switch (Filter) {
            case 0:
                break;
            case 1:
                P[I] = static_cast<uint8_t>(P[I] + A);
                break;
            case 2:
                P[I] = static_cast<uint8_t>(P[I] + B);
                break;
            case 3:
                // The sum is taken as int and not as a byte: 200 and 100 average to 150, where a
                // wrapped sum of 44 would give 22.
                P[I] = static_cast<uint8_t>(P[I] + (A + B) / 2);
                break;
            case 4:
                P[I] = static_cast<uint8_t>(P[I] + Paeth(A, B, C));
                break;
            default:
                return Error = "bad row filter " + std::to_string(Filter), false;
            }
        }
        Above = P;
    }
    return true;
}

// Sample I of a row at the header's depth, as 8 bits (16 bits: the high byte).
static int Sample(const uint8_t* Row, std::size_t I, int Depth) {
    if (Depth == 8) return Row[I];
    if (Depth == 16) return Row[2 * I];
    // Small samples are packed from the high bits down. At depth 2, sample 5 starts at bit 10, so
    // it is in byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3.
    const std::size_t Bit = I * Depth;
    return Row[Bit / 8] >> (8 - Depth - Bit % 8) & ((1 << Depth) - 1);
}

// The unfiltered rows as RGBA.
static void ToRgba(const std::vector<uint8_t>& Rows, std::size_t RowBytes, const Header& H,
                   const std::vector<uint8_t>& Palette, const std::vector<uint8_t>& Alpha,
                   Picture& Out) {
    Out.Width = static_cast<int>(H.Width), Out.Height = static_cast<int>(H.Height);
    // Filled with 255 so that pixels for which no alpha is stored come out opaque.
    Out.Rgba.assign(static_cast<std::size_t>(H.Width) * H.Height * 4, 255);
    // The largest sample value, used to stretch small depths to 0 to 255: at depth 4 a sample of 7
    // becomes 7 * 255 / 15 = 119. Depth 16 uses 255 because Sample has already cut it to its high
    // byte.
    const int Max = H.Depth >= 8 ? 255 : (1 << H.Depth) - 1;
    for (uint32_t Y = 0; Y < H.Height; ++Y) {
        const uint8_t* Row = &Rows[Y * (RowBytes + 1) + 1];
        for (uint32_t X = 0; X < H.Width; ++X) {
            uint8_t* P = &Out.Rgba[(static_cast<std::size_t>(Y) * H.Width + X) * 4];
            const std::size_t S = static_cast<std::size_t>(X) * H.Channels;
            if (H.Type == 3) {
                const int Index = Sample(Row, S, H.Depth);
                // An index past the palette gives black and does not read beyond it: with 6
                // palette bytes, index 1 needs byte 5 and passes, while index 2 needs byte 8 and
                // does not.
                if (static_cast<std::size_t>(Index) * 3 + 2 < Palette.size())
                    std::memcpy(P, &Palette[Index * 3], 3);
                else
                    P[0] = P[1] = P[2] = 0;
                // The alpha table may be shorter than the palette; entries beyond it stay opaque.
                if (static_cast<std::size_t>(Index) < Alpha.size()) P[3] = Alpha[Index];
                continue;
            }
            const bool Grey = H.Type == 0 || H.Type == 4;
            for (int C = 0; C < 3; ++C)
                P[C] = static_cast<uint8_t>(Sample(Row, S + (Grey ? 0 : C), H.Depth) * 255 / Max);
            if (H.Type == 4 || H.Type == 6)
                P[3] = static_cast<uint8_t>(Sample(Row, S + H.Channels - 1, H.Depth));
        }
    }
}

bool DecodePicture(const std::vector<uint8_t>& Bytes, Picture& Out, std::string& Error) {
    if (Bytes.size() < 8 || std::memcmp(Bytes.data(), Signature, 8) != 0)
        return Error = "not a PNG file", false;
    Header H;
    std::vector<uint8_t> Data, Palette, Alpha;
    bool SawHeader = false, SawEnd = false;
    std::size_t At = 8;
    while (!SawEnd) {
        // A chunk is at least 12 bytes: length, type and CRC at 4 each. At never passes the end of
        // Bytes, so the subtraction cannot wrap.
        if (Bytes.size() - At < 12) return Error = "the file ends early", false;
        const uint32_t Size = Word(&Bytes[At]);
        if (Size > Bytes.size() - At - 12) return Error = "the file ends early", false;
        const uint8_t* Type = &Bytes[At + 4];
        const uint8_t* Body = Type + 4;
        // The CRC covers the type and the body but not the length field.
        const uLong Crc = crc32(0, Type, static_cast<uInt>(4 + Size));
        if (Crc != Word(Body + Size))
            return Error = "damaged chunk " + std::string(Type, Type + 4) + " (CRC)", false;
        const std::string Name(Type, Type + 4);
        if (!SawHeader && Name != "IHDR") return Error = "no IHDR chunk first", false;
        if (Name == "IHDR") {
            if (SawHeader) return Error = "two IHDR chunks", false;
            if (!CheckHeader(Body, Size, H, Error)) return false;
            SawHeader = true;
        } else if (Name == "PLTE") {
            Palette.assign(Body, Body + Size);
        } else if (Name == "tRNS" && H.Type == 3) {
            Alpha.assign(Body, Body + Size);
        } else if (Name == "IDAT") {
            // The compressed stream may be split over several IDAT chunks at any byte, so the
            // pieces are joined before inflating.
            Data.insert(Data.end(), Body, Body + Size);
        } else if (Name == "IEND") {
            SawEnd = true;
        } else if ((Type[0] & 0x20) == 0) {
            return Error = "unknown critical chunk " + Name, false;
        }
        At += 12 + Size;
    }
    if (H.Type == 3 && Palette.empty()) return Error = "no palette", false;
    const int Bits = H.Depth * H.Channels;
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. Each row in Rows
    // has one more byte in front for its filter.
    const std::size_t RowBytes = (static_cast<std::size_t>(H.Width) * Bits + 7) / 8;
    std::vector<uint8_t> Rows((RowBytes + 1) * H.Height);
    if (!Inflate(Data, Rows, Error) ||
        !Unfilter(Rows, RowBytes, H.Height, Bits < 8 ? 1 : Bits / 8, Error))
        return false;
    // Out is first written here, so a failed decode leaves the caller's picture as it was.
    ToRgba(Rows, RowBytes, H, Palette, Alpha, Out);
    return true;
}

bool ReadPicture(const std::string& Path, Picture& Out, std::string& Error) {
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    if (!File) return Error = std::strerror(errno), false;
    std::vector<uint8_t> Bytes;
    uint8_t Chunk[65536];
    std::size_t Got;
    while ((Got = std::fread(Chunk, 1, sizeof Chunk, File)) > 0) {
        Bytes.insert(Bytes.end(), Chunk, Chunk + Got);
        // Stops once more than 268,435,456 bytes are held, so a huge file cannot fill the memory;
        // the decoder then sees only that first part.
        if (Bytes.size() > 4 * MaxPixels) break;
    }
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed.
    const bool Failed = std::ferror(File);
    std::fclose(File);
    if (Failed) return Error = "read error", false;
    return DecodePicture(Bytes, Out, Error);
}

// ---- writing ----
static void PutWord(std::vector<uint8_t>& Out, uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Out.push_back(static_cast<uint8_t>(Value >> Shift));
}

static void PutChunk(std::vector<uint8_t>& Out, const char* Type,
                     const std::vector<uint8_t>& Data) {
    PutWord(Out, static_cast<uint32_t>(Data.size()));
    // An index and not a pointer, because the inserts below may move the buffer.
    const std::size_t TypeAt = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    Out.insert(Out.end(), Data.begin(), Data.end());
    PutWord(Out, static_cast<uint32_t>(crc32(0, &Out[TypeAt], static_cast<uInt>(4 + Data.size()))));
}

bool WritePicture(const std::string& Path, const Picture& Image, std::string& Error) {
    // Rows of filter 0 and RGB triples.
    const std::size_t RowBytes = static_cast<std::size_t>(Image.Width) * 3;
    std::vector<uint8_t> Rows((RowBytes + 1) * Image.Height);
    for (int Y = 0; Y < Image.Height; ++Y) {
        uint8_t* Row = &Rows[Y * (RowBytes + 1)];
        Row[0] = 0;
        for (int X = 0; X < Image.Width; ++X)
            std::memcpy(Row + 1 + X * 3,
                        &Image.Rgba[(static_cast<std::size_t>(Y) * Image.Width + X) * 4], 3);
    }
    // The worst-case size for the buffer; compress2 then sets Size to the bytes really used, and
    // the vector is cut to that.
    uLongf Size = compressBound(static_cast<uLong>(Rows.size()));
    std::vector<uint8_t> Compressed(Size);
    if (compress2(Compressed.data(), &Size, Rows.data(), static_cast<uLong>(Rows.size()), 6) !=
        Z_OK)
        return Error = "zlib failed", false;
    Compressed.resize(Size);
    std::vector<uint8_t> Png(Signature, Signature + 8), Head;
    PutWord(Head, static_cast<uint32_t>(Image.Width));
    PutWord(Head, static_cast<uint32_t>(Image.Height));
    // Depth 8, colour type 2 (RGB), then compression, filter and interlace methods, all 0.
    Head.insert(Head.end(), {8, 2, 0, 0, 0});
    PutChunk(Png, "IHDR", Head);
    PutChunk(Png, "IDAT", Compressed);
    PutChunk(Png, "IEND", {});
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    if (!File) return Error = std::strerror(errno), false;
    bool Ok = std::fwrite(Png.data(), 1, Png.size(), File) == Png.size();
    // Closing flushes what is still buffered, so a full disk may show only here. fclose stands
    // first so that the file is closed even after a short write.
    Ok = std::fclose(File) == 0 && Ok;
    if (!Ok) Error = std::strerror(errno);
    return Ok;
}
} // namespace dialogkit
