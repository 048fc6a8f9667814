// The row steps in every form the build compiles, against plain loops: the
// row masks' steps of a 64-pixel word (fill_words.h) and PaintRow's two
// blocks. The byte-wise forms and the block of two words are the browser
// build's, run here on the host beside the host's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/fill_words.h"
#include "graphics/paint.h"
#include "machine/video.h"

using namespace dialogkit;

namespace {
// The forms of the word steps the host can run.
std::vector<MaskWordForm> HostWordForms() {
    std::vector<MaskWordForm> Forms;
    for (const MaskWordForm& Form : MaskWordForms())
        if (Form.Level <= HostSimdLevel()) Forms.push_back(Form);
    return Forms;
}

// 64 pixels as the cases that matter: all border, none, alternating both
// ways, one odd pixel at each place (the edges of every 8- and 16-pixel
// step among them), then random mixes of border and other colours and
// random bytes of every value.
std::vector<std::vector<uint8_t>> WordPictures(uint8_t Border, std::mt19937& Random) {
    const uint8_t Other = Border == 0 ? 15 : 0;
    std::vector<std::vector<uint8_t>> Pictures = {std::vector<uint8_t>(64, Border),
                                                  std::vector<uint8_t>(64, Other)};
    for (int Phase = 0; Phase < 2; ++Phase) {
        std::vector<uint8_t> Alternating(64);
        for (int i = 0; i < 64; ++i) Alternating[i] = (i + Phase) % 2 ? Border : Other;
        Pictures.push_back(Alternating);
    }
    for (int At = 0; At < 64; ++At) {
        std::vector<uint8_t> OneOpen(64, Border), OneBorder(64, uint8_t(Border ^ 1));
        OneOpen[At] = uint8_t(Border ^ 0x80); // differs only in the top bit
        OneBorder[At] = Border;
        Pictures.push_back(OneOpen);
        Pictures.push_back(OneBorder);
    }
    for (int n = 0; n < 300; ++n) {
        std::vector<uint8_t> Mixed(64);
        const unsigned Percent = Random() % 101;
        for (uint8_t& P : Mixed)
            P = n % 3 == 0                 ? uint8_t(Random())
                : Random() % 100 < Percent ? Border
                                           : uint8_t(Random() % 16);
        Pictures.push_back(Mixed);
    }
    return Pictures;
}

uint64_t PlainWordBits(const uint8_t* Pixels, uint8_t Border) {
    uint64_t Bits = 0;
    for (int i = 0; i < 64; ++i) Bits |= uint64_t{Pixels[i] != Border} << i;
    return Bits;
}
} // namespace

TEST(RowFormsTest, WordBitsOfEveryFormMatchAPlainLoop) {
    std::mt19937 Random(27);
    for (const MaskWordForm& Form : HostWordForms()) {
        SCOPED_TRACE(Form.Name);
        for (uint8_t Border : {uint8_t{0}, uint8_t{15}, uint8_t{7}, uint8_t{0x80}, uint8_t{0xFF}}) {
            int n = 0;
            for (const std::vector<uint8_t>& Picture : WordPictures(Border, Random)) {
                uint8_t Row[64 + 16];
                const int At = n++ % 16; // loads at every alignment
                std::memcpy(Row + At, Picture.data(), 64);
                ASSERT_EQ(Form.WordBits(Row + At, Border), PlainWordBits(Picture.data(), Border))
                    << "border " << int(Border) << ", picture " << n;
            }
        }
    }
}

// The bits painted in a row of other pixels: no bit, all, alternating,
// every single bit and byte, runs and random masks, in colours 0 and 15;
// no byte outside the 64 is touched.
TEST(RowFormsTest, PaintWordOfEveryFormMatchesAPlainLoop) {
    std::mt19937_64 Random(27);
    std::vector<uint64_t> Masks = {0, ~uint64_t{0}, 0x5555555555555555ULL, 0xAAAAAAAAAAAAAAAAULL};
    for (int i = 0; i < 64; ++i) Masks.push_back(uint64_t{1} << i);
    for (int i = 0; i < 8; ++i) Masks.push_back(uint64_t{0xFF} << (8 * i));
    for (int i = 1; i < 64; ++i) Masks.push_back(~uint64_t{0} >> i << (i / 2)); // runs
    for (int n = 0; n < 300; ++n)
        Masks.push_back(Random() & (n % 2 ? Random() : Random() | Random()));
    for (const MaskWordForm& Form : HostWordForms()) {
        SCOPED_TRACE(Form.Name);
        for (uint8_t Colour : {uint8_t{0}, uint8_t{15}, uint8_t{9}}) {
            for (uint64_t Bits : Masks) {
                uint8_t Row[16 + 64 + 16], Expected[sizeof Row];
                for (uint8_t& P : Row) P = uint8_t(Random()); // any byte is kept
                std::memcpy(Expected, Row, sizeof Row);
                for (int i = 0; i < 64; ++i)
                    if (Bits >> i & 1) Expected[16 + i] = Colour;
                Form.PaintWord(Row + 16, Bits, Colour);
                ASSERT_EQ(0, std::memcmp(Row, Expected, sizeof Row))
                    << "colour " << int(Colour) << ", bits " << std::hex << Bits;
            }
        }
    }
}

// Seeds grown to their runs, against a walk along each run: words of no
// open bit, all, alternating, single bits and runs at both ends, runs one
// wall apart, and random words of every density; seeds one, several in a
// run (the top bit and one below it, which the add carries through), all,
// and random.
TEST(RowFormsTest, GrowToRunsOfEveryFormMatchesAWalkAlongEachRun) {
    std::mt19937_64 Random(27);
    std::vector<uint64_t> Opens = {0,
                                   ~uint64_t{0},
                                   0x5555555555555555ULL,
                                   0xAAAAAAAAAAAAAAAAULL,
                                   0xFFFFFFFF7FFFFFFFULL,
                                   0x7FFFFFFFFFFFFFFEULL};
    for (int i = 0; i < 64; ++i) {
        Opens.push_back(uint64_t{1} << i);
        Opens.push_back(~uint64_t{0} << i);            // a run up to bit 63
        Opens.push_back(~uint64_t{0} >> i);            // a run from bit 0
        Opens.push_back(~(uint64_t{1} << i));          // two runs a wall apart
        Opens.push_back(~uint64_t{0} >> i << (i / 2)); // a run in the middle
    }
    for (int n = 0; n < 400; ++n) {
        const uint64_t A = Random(), B = Random();
        Opens.push_back(n % 3 == 0 ? A & B : n % 3 == 1 ? A | B : A);
    }
    for (const MaskWordForm& Form : HostWordForms()) {
        SCOPED_TRACE(Form.Name);
        for (uint64_t Open : Opens) {
            std::vector<uint64_t> SeedSets = {Open, Open & (0 - Open), Open & Random(),
                                              Open & Random() & Random()};
            for (int i = 0; i < 64; ++i)
                if (Open >> i & 1) {
                    SeedSets.push_back(uint64_t{1} << i);
                    // with the top of the run of bit i, if that is another bit
                    int Top = i;
                    while (Top < 63 && (Open >> (Top + 1) & 1)) ++Top;
                    SeedSets.push_back(uint64_t{1} << i | uint64_t{1} << Top);
                }
            for (uint64_t Seeds : SeedSets) {
                uint64_t Expected = 0;
                for (int Start = 0; Start < 64;) {
                    if (!(Open >> Start & 1)) {
                        ++Start;
                        continue;
                    }
                    int End = Start;
                    while (End < 64 && (Open >> End & 1)) ++End;
                    const uint64_t Run =
                        (End - Start == 64 ? ~uint64_t{0} : ((uint64_t{1} << (End - Start)) - 1))
                        << Start;
                    if (Run & Seeds) Expected |= Run;
                    Start = End;
                }
                ASSERT_EQ(Form.GrowToRuns(Open, Seeds), Expected)
                    << std::hex << "open " << Open << ", seeds " << Seeds;
            }
        }
    }
}

// PaintRow's block of a 16-byte vector and its block of two 8-byte words
// paint what memset does, at every length to past a few blocks and a whole
// row, from every alignment, and nothing beside it.
template <class Block> void CheckPaintRow() {
    std::vector<size_t> Lengths;
    for (size_t Length = 0; Length <= 80; ++Length) Lengths.push_back(Length);
    Lengths.push_back(ScreenWidth);
    for (size_t Length : Lengths)
        for (size_t At = 0; At < 16; ++At)
            for (uint8_t Colour : {uint8_t{0}, uint8_t{15}, uint8_t{6}}) {
                uint8_t Row[16 + ScreenWidth + 16], Expected[sizeof Row];
                std::memset(Row, 0xEE, sizeof Row);
                std::memcpy(Expected, Row, sizeof Row);
                std::memset(Expected + At, Colour, Length);
                PaintRow<Block>(Row + At, Length, Colour);
                ASSERT_EQ(0, std::memcmp(Row, Expected, sizeof Row))
                    << Length << " bytes from " << At << " in colour " << int(Colour);
            }
}

TEST(RowFormsTest, PaintRowOfEitherBlockIsMemset) {
    CheckPaintRow<RowBlockOfVector>();
    CheckPaintRow<RowBlockOfWords>();
}
