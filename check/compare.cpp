// compare.cpp - the pixel comparison and the difference pictures.
#include "check/compare.h"

#include <algorithm>

namespace dialogkit {
// The pixel at (X, Y), or none when the picture has no such pixel.
static bool PixelAt(const Picture& P, int X, int Y, uint32_t& Value) {
    if (X >= P.Width || Y >= P.Height) return false;
    Value = P.At(X, Y);
    return true;
}

static bool Differs(const Picture& A, const Picture& B, int X, int Y) {
    uint32_t Pa = 0, Pb = 0;
    const bool HasA = PixelAt(A, X, Y, Pa), HasB = PixelAt(B, X, Y, Pb);
    return HasA != HasB || Pa != Pb;
}

// A blank picture of the size.
static Picture Blank(int Width, int Height, uint8_t Grey) {
    Picture P;
    P.Width = Width, P.Height = Height;
    P.Rgba.assign(static_cast<std::size_t>(Width) * Height * 4, Grey);
    for (std::size_t I = 3; I < P.Rgba.size(); I += 4) P.Rgba[I] = 255;
    return P;
}

Difference ComparePictures(const Picture& Expected, const Picture& Actual) {
    Difference D;
    const int Width = std::max(Expected.Width, Actual.Width);
    const int Height = std::max(Expected.Height, Actual.Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            if (!Differs(Expected, Actual, X, Y)) continue;
            if (D.Pixels++ == 0) D.X1 = D.X2 = X, D.Y1 = D.Y2 = Y;
            D.X1 = std::min(D.X1, X), D.X2 = std::max(D.X2, X);
            D.Y1 = std::min(D.Y1, Y), D.Y2 = std::max(D.Y2, Y);
        }
    return D;
}

Picture DiffPicture(const Picture& Expected, const Picture& Actual) {
    Picture Out =
        Blank(std::max(Expected.Width, Actual.Width), std::max(Expected.Height, Actual.Height), 0);
    for (int Y = 0; Y < Out.Height; ++Y)
        for (int X = 0; X < Out.Width; ++X) {
            if (Differs(Expected, Actual, X, Y)) {
                Out.Set(X, Y, 255, 0, 255);
                continue;
            }
            uint32_t P = 0;
            if (!PixelAt(Expected, X, Y, P)) continue; // in neither picture
            // A third of the brightness, in grey: every colour of the
            // picture stays darker than the bright marks.
            const uint32_t Luma =
                ((P >> 24) * 77 + (P >> 16 & 255) * 150 + (P >> 8 & 255) * 29) >> 8;
            const auto Dim = static_cast<uint8_t>(Luma / 3);
            Out.Set(X, Y, Dim, Dim, Dim);
        }
    return Out;
}

// Copies From into To with its left edge at Left.
static void Paste(Picture& To, const Picture& From, int Left) {
    for (int Y = 0; Y < From.Height && Y < To.Height; ++Y)
        std::copy_n(&From.Rgba[static_cast<std::size_t>(Y) * From.Width * 4],
                    static_cast<std::size_t>(From.Width) * 4,
                    &To.Rgba[(static_cast<std::size_t>(Y) * To.Width + Left) * 4]);
}

Picture SideBySide(const Picture& Expected, const Picture& Actual, const Picture& Diff) {
    constexpr int Gap = 8;
    const int Height = std::max({Expected.Height, Actual.Height, Diff.Height});
    Picture Out = Blank(Expected.Width + Actual.Width + Diff.Width + 2 * Gap, Height, 128);
    Paste(Out, Expected, 0);
    Paste(Out, Actual, Expected.Width + Gap);
    Paste(Out, Diff, Expected.Width + Actual.Width + 2 * Gap);
    return Out;
}
} // namespace dialogkit
