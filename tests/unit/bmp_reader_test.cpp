// The BMP reader's frame: header checks and their order, what a failure
// leaves behind, row order, format resolution, the expansion of each depth,
// and files built to break it. Pixels are mostly observed through mono
// output (one byte per column for a one-row image, 1 for a dark pixel),
// which is the same on every profile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmp_decode.h"
#include "byteorder.h"
#include "this_profile.h"

namespace {

using bytes = std::vector<unsigned char>;

const bmp_colour BLACK{0, 0, 0}, WHITE{255, 255, 255}, RED{255, 0, 0}, BLUE{0, 0, 255};

// A valid 2 x 2 8-bit file whose fields the cases below override.
bmp_builder eight_bit(std::int32_t w = 2, std::int32_t h = 2)
{
    bmp_builder b(w, h, 8);
    b.clr_used(2).palette({BLACK, WHITE});
    return b;
}

// A file cut to its first `n` bytes.
std::string cut(const bmp_builder &b, std::size_t n) { return b.bytes().substr(0, n); }

struct code_case {
    const char *what;
    std::function<std::string()> file;
    int maxsize;
    int want;
};

TEST(BmpReader, ReturnCodes)
{
    const int W = this_profile.main.width;
    // Bytes a 2 x 2 image takes in the native layout.
    const int native_2x2 = decode(eight_bit().zero_rows(2)).ret;
    ASSERT_GT(native_2x2, 0);

    const std::vector<code_case> cases = {
        {"empty file", [] { return std::string(); }, 64, -3},
        {"53 header bytes", [] { return cut(eight_bit(), 53); }, 64, -3},
        {"width W + 1", [W] { return bmp_builder(W + 1, 1, 24).zero_rows(1).bytes(); }, IMG_BUFSIZE, -4},
        {"width -1", [] { return bmp_builder(-1, 1, 24).bytes(); }, IMG_BUFSIZE, -4},
        {"width INT_MIN", [] { return bmp_builder(INT_MIN, 1, 24).bytes(); }, IMG_BUFSIZE, -4},
        {"height INT_MIN", [] { return bmp_builder(1, INT_MIN, 24).bytes(); }, 64, -6},
        {"height INT_MAX", [] { return bmp_builder(1, INT_MAX, 24).bytes(); }, IMG_BUFSIZE, -6},
        {"height -INT_MAX", [] { return bmp_builder(1, -INT_MAX, 24).bytes(); }, IMG_BUFSIZE, -6},
        {"width W, height INT_MAX, 32 bits", [W] { return bmp_builder(W, INT_MAX, 32).bytes(); }, IMG_BUFSIZE, -6},
        {"one byte over maxsize", [] { return eight_bit().zero_rows(2).bytes(); }, native_2x2 - 1, -6},
        {"exactly maxsize", [] { return eight_bit().zero_rows(2).bytes(); }, native_2x2, native_2x2},
        {"palette cut short", [] { return cut(eight_bit(), 54 + 7); }, 64, -7},
        {"masks cut short", [] { return cut(bmp_builder(1, 1, 16).compression(3).masks(0xF800, 0x07E0, 0x001F), 54 + 8); }, 64, -7},
        {"compression 1 (run-length, 8 bits)", [] { return eight_bit().compression(1).zero_rows(2).bytes(); }, 64, -8},
        {"compression 2 (run-length, 4 bits)", [] { return bmp_builder(2, 2, 4).compression(2).palette_fill(16, BLACK).zero_rows(2).bytes(); }, 64, -8},
        {"compression 4", [] { return bmp_builder(2, 2, 24).compression(4).zero_rows(2).bytes(); }, 64, -8},
        {"compression 0xFFFFFFFF", [] { return bmp_builder(2, 2, 24).compression(0xFFFFFFFF).zero_rows(2).bytes(); }, 64, -8},
        {"compression 3 on 24 bits", [] { return bmp_builder(2, 2, 24).compression(3).masks(0xFF0000, 0xFF00, 0xFF).zero_rows(2).bytes(); }, 64, -8},
        {"compression 3 on 8 bits", [] { return eight_bit().compression(3).zero_rows(2).bytes(); }, 64, -8},
        {"masks in no row", [] { return bmp_builder(2, 2, 16).compression(3).masks(0x0F00, 0x00F0, 0x000F).zero_rows(2).bytes(); }, 64, -8},
        {"bit_count 0", [] { return bmp_builder(2, 2, 0).palette({BLACK}).zero_rows(2).bytes(); }, 64, -8},
        // A bit count of 0 is not one bit, so above one-bit displays it is
        // stored native: too large for a buffer that its mono copy fits.
        {"bit_count 0, mono size", [] { return bmp_builder(2, 8, 0).palette({BLACK}).zero_rows(8).bytes(); }, 2, LCD_DEPTH > 1 ? -6 : -8},
        {"bit_count 2", [] { return bmp_builder(2, 2, 2).palette_fill(4, BLACK).zero_rows(2).bytes(); }, 64, -8},
        {"bit_count 3", [] { return bmp_builder(2, 2, 3).palette_fill(8, BLACK).zero_rows(2).bytes(); }, 64, -8},
        {"bit_count 15", [] { return bmp_builder(2, 2, 15).zero_rows(2).bytes(); }, 64, -8},
        {"bit_count 33", [] { return bmp_builder(2, 2, 33).zero_rows(2).bytes(); }, 64, -8},
        {"bit_count 65535", [] { return bmp_builder(2, 2, 65535).bytes(); }, 64, -8},
        {"bit_count 65535 with masks", [] { return bmp_builder(2, 2, 65535).compression(3).masks(0xFF0000, 0xFF00, 0xFF).bytes(); }, 64, -8},
        {"off_bits past the end", [] { return eight_bit().zero_rows(2).off_bits(4096).bytes(); }, 64, -9},
        {"off_bits 0xFFFFFFFF", [] { return eight_bit().zero_rows(2).off_bits(0xFFFFFFFF).bytes(); }, 64, -9},
        {"last row cut short", [] { return cut(eight_bit().zero_rows(2), 54 + 8 + 4 + 3); }, 64, -9},
        {"no rows at all", [] { return eight_bit().bytes(); }, 64, -9},
        {"width 0, height INT_MAX", [] { return bmp_builder(0, INT_MAX, 24).bytes(); }, 64, 0},
        {"height 0", [] { return bmp_builder(4, 0, 24).bytes(); }, 64, 0},
        {"height 1", [] { return bmp_builder(8, 1, 1).palette({BLACK, WHITE}).zero_rows(1).bytes(); }, 64, 8},
        {"height -1", [] { return bmp_builder(8, -1, 1).palette({BLACK, WHITE}).zero_rows(1).bytes(); }, 64, 8},
    };
    for (const code_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.file(), c.maxsize).ret, c.want);
    }
}

// A file that fails several checks gets the code of the first.
TEST(BmpReader, FirstFailureWins)
{
    const int W = this_profile.main.width;
    const std::vector<code_case> cases = {
        {"short header of a too-wide image", [W] { return cut(bmp_builder(W + 1, 1, 24), 53); }, 64, -3},
        {"too wide and height INT_MIN", [W] { return bmp_builder(W + 1, INT_MIN, 24).bytes(); }, 64, -4},
        {"height INT_MIN and run-length", [] { return bmp_builder(1, INT_MIN, 8).compression(1).bytes(); }, 64, -6},
        // The size is checked before the palette and the compression.
        {"too large, run-length, no palette", [] { return bmp_builder(64, 64, 8).compression(1).bytes(); }, 64, -6},
        // The palette is read before the compression is judged.
        {"run-length with its palette cut short", [] { return cut(eight_bit().compression(1), 54 + 5); }, 64, -7},
        {"24 bits with masks cut short", [] { return cut(bmp_builder(1, 1, 24).compression(3).masks(1, 2, 3), 60); }, 64, -7},
        {"run-length with no rows", [] { return eight_bit().compression(1).bytes(); }, 64, -8},
        {"bit_count 33 past the end", [] { return bmp_builder(2, 2, 33).off_bits(1000).bytes(); }, 64, -8},
    };
    for (const code_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.file(), c.maxsize).ret, c.want);
    }
}

TEST(BmpReader, WhatAFailureLeavesBehind)
{
    // Before the size check nothing is written.
    for (const std::string &file :
         {bmp_builder(this_profile.main.width + 1, 3, 24).zero_rows(3).bytes(), bmp_builder(3, INT_MIN, 24).bytes()}) {
        const decoded d = decode(file, 64);
        EXPECT_LT(d.ret, 0);
        EXPECT_EQ(d.bm.width, NOT_WRITTEN);
        EXPECT_EQ(d.bm.height, NOT_WRITTEN);
        EXPECT_EQ(d.bm.format, NOT_WRITTEN);
        EXPECT_TRUE(d.untouched_from(0));
    }

    // From the size check on, width, height and format stay written; the
    // pixels are not touched before the rows.
    const int expected_format = LCD_DEPTH > 1 ? FORMAT_NATIVE : NOT_WRITTEN;
    const std::pair<std::string, int> failing[] = {
        {bmp_builder(3, -5, 24).zero_rows(5).bytes(), -6},
        {cut(bmp_builder(3, -5, 8).palette({WHITE}), 58), -7},
        {bmp_builder(3, -5, 24).compression(1).zero_rows(5).bytes(), -8},
    };
    for (const auto &[file, code] : failing) {
        const decoded d = decode(file, code == -6 ? 2 : 64);
        EXPECT_EQ(d.ret, code);
        EXPECT_EQ(d.bm.width, 3);
        EXPECT_EQ(d.bm.height, 5);
        EXPECT_EQ(d.bm.format, expected_format);
        EXPECT_TRUE(d.untouched_from(0));
    }

    // A short row: the output is zeroed and keeps the rows converted before.
    // Top-down, 2 x 3 mono: rows 0 and 1 arrive, row 2 is cut.
    bmp_builder b(2, -3, 24);
    b.row_rgb({BLACK, WHITE}).row_rgb({WHITE, BLACK}).row_rgb({BLACK, BLACK});
    const decoded d = decode(cut(b, 54 + 8 + 8 + 7), 2, FORMAT_MONO);
    EXPECT_EQ(d.ret, -9);
    EXPECT_EQ(d.out, (bytes{0x01, 0x02}));
}

TEST(BmpReader, RowOrder)
{
    // The first stored row is black, the second white.
    for (const auto &[stored_height, first_row_bit] : {std::pair{2, 0x02}, std::pair{-2, 0x01}}) {
        bmp_builder b(1, stored_height, 24);
        b.row_rgb({BLACK}).row_rgb({WHITE});
        const decoded d = decode(b, 1, FORMAT_MONO);
        ASSERT_EQ(d.ret, 1);
        EXPECT_EQ(d.bm.height, 2);
        EXPECT_EQ(d.out[0], first_row_bit) << "height " << stored_height;
    }
    // Bottom-up with 9 rows: the last stored row is the image's row 0, and
    // the first stored one row 8 in the second unit row.
    bmp_builder b(1, 9, 24);
    b.row_rgb({BLACK});
    for (int i = 0; i < 7; i++)
        b.row_rgb({WHITE});
    b.row_rgb({BLACK});
    EXPECT_EQ(decode(b, 2, FORMAT_MONO).out, (bytes{0x01, 0x01}));
}

struct format_case {
    const char *what;
    bmp_builder file;
    int request;
    int resolved;
};

TEST(BmpReader, FormatResolution)
{
    const std::vector<format_case> cases = {
        {"1 bit, red and blue", bmp_builder(1, 1, 1).palette({RED, BLUE}).zero_rows(1), FORMAT_ANY, FORMAT_MONO},
        {"8 bits, black and white", eight_bit(1, 1).zero_rows(1), FORMAT_ANY, FORMAT_NATIVE},
        {"4 bits", bmp_builder(1, 1, 4).palette_fill(16, WHITE).zero_rows(1), FORMAT_ANY, FORMAT_NATIVE},
        {"24 bits", bmp_builder(1, 1, 24).zero_rows(1), FORMAT_ANY, FORMAT_NATIVE},
        {"24 bits as mono", bmp_builder(1, 1, 24).zero_rows(1), FORMAT_MONO, FORMAT_MONO},
        {"1 bit as native", bmp_builder(1, 1, 1).palette({RED, BLUE}).zero_rows(1), FORMAT_NATIVE, FORMAT_NATIVE},
        // Any request other than native is stored as mono.
        {"24 bits, request 7", bmp_builder(1, 1, 24).zero_rows(1), 7, 7},
    };
    const int native_1x1 = LCD_DEPTH == 16 || LCD_PIXEL_LAYOUT == LAYOUT_GREY2_INTERLEAVED ? 2 : 1;
    for (const format_case &c : cases) {
        SCOPED_TRACE(c.what);
        const decoded d = decode(c.file, 16, c.request);
        if constexpr (LCD_DEPTH > 1) {
            EXPECT_EQ(d.bm.format, c.resolved);
            EXPECT_EQ(d.ret, c.resolved == FORMAT_NATIVE ? native_1x1 : 1);
        } else {
            // One-bit displays store every image as mono and record nothing.
            EXPECT_EQ(d.bm.format, NOT_WRITTEN);
            EXPECT_EQ(d.ret, 1);
        }
    }
    // A depth refused later is resolved, and recorded, first.
    const decoded refused = decode(bmp_builder(1, 1, 33).zero_rows(1), 16, FORMAT_ANY);
    EXPECT_EQ(refused.ret, -8);
    EXPECT_EQ(refused.bm.format, LCD_DEPTH > 1 ? FORMAT_NATIVE : NOT_WRITTEN);
}

// Mono output of a one-row file: one byte per column, 1 for dark.
bytes mono_row(const bmp_builder &b, int width)
{
    const decoded d = decode(b, width, FORMAT_MONO);
    EXPECT_EQ(d.ret, width);
    return d.out;
}

TEST(BmpReader, PaletteDepths)
{
    // 1 bit, 9 wide: rows of 4 bytes, pixel 8 is bit 7 of byte 1, and the
    // bits after it in that byte are ignored.
    EXPECT_EQ(mono_row(bmp_builder(9, 1, 1).palette({WHITE, BLACK}).raw_row({0x41, 0xFF, 0xFF, 0xFF}), 9),
              (bytes{0, 1, 0, 0, 0, 0, 0, 1, 1}));
    // 4 bits, 3 wide: high half of byte 0, low half, high half of byte 1; the
    // low half of byte 1 is ignored.
    bmp_builder four(3, 1, 4);
    four.palette({WHITE, BLACK, WHITE}).palette_fill(13, BLACK).raw_row({0x10, 0x2F, 0xFF, 0xFF});
    EXPECT_EQ(mono_row(four, 3), (bytes{1, 0, 0}));
    // 8 bits: each byte an index, up to 255.
    bmp_builder eight(3, 1, 8);
    eight.palette_fill(255, WHITE).palette({BLACK}).raw_row({255, 0, 255, 0});
    EXPECT_EQ(mono_row(eight, 3), (bytes{1, 0, 1}));
}

// Two files decode to the same stored image, native and mono alike.
void expect_same_image(const bmp_builder &a, const bmp_builder &b)
{
    for (int format : {FORMAT_NATIVE, FORMAT_MONO}) {
        const decoded da = decode(a, 64, format), db = decode(b, 64, format);
        EXPECT_GT(da.ret, 0);
        EXPECT_EQ(da.ret, db.ret);
        EXPECT_EQ(da.out, db.out) << "format " << format;
    }
}

TEST(BmpReader, SixteenBitPixels)
{
    // 5 bits per colour: 00 7C is red, FF 7F white, 00 80 (bit 15 alone)
    // black; 0x4210 is 16 of 31 in each colour, widened to 132.
    const bmp_builder plain = bmp_builder(4, 1, 16).row_words({0x7C00, 0x7FFF, 0x8000, 0x4210});
    const bmp_builder as_24 = bmp_builder(4, 1, 24).row_rgb({RED, WHITE, BLACK, grey(132)});
    expect_same_image(plain, as_24);
    // With the 5-5-5 masks the words decode as without masks.
    expect_same_image(bmp_builder(4, 1, 16).compression(3).masks(0x7C00, 0x03E0, 0x001F)
                          .row_words({0x7C00, 0x7FFF, 0x8000, 0x4210}),
                      as_24);
    // 5-6-5 masks: FFFF is white, 07E0 green alone, 0x8410 widens to 132,
    // 130, 132.
    expect_same_image(bmp_builder(3, 1, 16).compression(3).masks(0xF800, 0x07E0, 0x001F)
                          .row_words({0xFFFF, 0x07E0, 0x8410}),
                      bmp_builder(3, 1, 24).row_rgb({WHITE, {0, 255, 0}, {132, 130, 132}}));

    // The low bits of a widened value count: green 26 of 31 widens to 214,
    // green 53 of 63 to 215, both just light (brightness 128 and 129); green
    // 25 of 31 (206) and 52 of 63 (211) stay dark.
    EXPECT_EQ(mono_row(bmp_builder(2, 1, 16).row_words({26 << 5, 25 << 5}), 2), (bytes{0, 1}));
    EXPECT_EQ(mono_row(bmp_builder(2, 1, 16).compression(3).masks(0xF800, 0x07E0, 0x001F)
                           .row_words({53 << 5, 52 << 5}),
                       2),
              (bytes{0, 1}));
}

TEST(BmpReader, TwentyFourAndThirtyTwoBitPixels)
{
    // 24 bits, 2 wide: stored rows of 8 bytes; the padding is skipped even
    // when it is not zero.
    bmp_builder padded(2, -2, 24);
    padded.raw_row({0, 0, 0, 255, 255, 255, 0xEE, 0xEE}).raw_row({255, 255, 255, 0, 0, 0, 0xEE, 0xEE});
    const decoded d = decode(padded, 4, FORMAT_MONO);
    ASSERT_EQ(d.ret, 2);
    EXPECT_EQ(d.head(2), (bytes{0x01, 0x02}));

    // 32 bits as stored, with the 8-8-8 masks or without, like 24 bits.
    bmp_colour a{10, 200, 30, 0xFF}, b{250, 5, 128, 0x01};
    const bmp_builder as_24 = bmp_builder(2, 1, 24).row_rgb({a, b});
    expect_same_image(bmp_builder(2, 1, 32).row_rgb({a, b}), as_24);
    expect_same_image(bmp_builder(2, 1, 32).compression(3).masks(0xFF0000, 0xFF00, 0xFF).row_rgb({a, b}), as_24);
}

// A row as wide as the display fills the row buffer: at 32 bits its raw
// bytes take all of it. Every depth decodes such rows into the same image.
TEST(BmpReader, RowsAsWideAsTheDisplay)
{
    const int W = this_profile.main.width;
    const decoded want = decode(bmp_builder(W, 2, 24).zero_rows(2));
    ASSERT_GT(want.ret, 0);
    const std::vector<bmp_builder> files = {
        bmp_builder(W, 2, 1).palette({BLACK, WHITE}).zero_rows(2),
        bmp_builder(W, 2, 4).palette({BLACK}).clr_used(1).zero_rows(2),
        bmp_builder(W, 2, 8).palette({BLACK}).clr_used(1).zero_rows(2),
        bmp_builder(W, 2, 16).zero_rows(2),
        bmp_builder(W, 2, 32).zero_rows(2),
        bmp_builder(W, 2, 32).compression(3).masks(0xFF0000, 0xFF00, 0xFF).zero_rows(2),
    };
    for (const bmp_builder &f : files) {
        const decoded d = decode(f, IMG_BUFSIZE, FORMAT_NATIVE);
        EXPECT_EQ(d.ret, want.ret);
        EXPECT_EQ(d.out, want.out);
    }
}

// Mask rows that belong to the other depth are refused, not reinterpreted.
TEST(BmpReader, MaskRowOfTheOtherDepth)
{
    EXPECT_EQ(decode(bmp_builder(1, 1, 16).compression(3).masks(0xFF0000, 0xFF00, 0xFF).zero_rows(1)).ret, -8);
    EXPECT_EQ(decode(bmp_builder(1, 1, 32).compression(3).masks(0x7C00, 0x03E0, 0x001F).zero_rows(1)).ret, -8);
    EXPECT_EQ(decode(bmp_builder(1, 1, 32).compression(3).masks(0xF800, 0x07E0, 0x001F).zero_rows(1)).ret, -8);
}

// A palette that does not cover the pixels: entries the file does not supply
// are black.
TEST(BmpReader, EntriesNotReadAreBlack)
{
    // clr_used 2 with index 7 in use; the bytes after the two entries are
    // pixel rows, not palette.
    bmp_builder few(2, 1, 8);
    few.clr_used(2).palette({WHITE, WHITE}).raw_row({7, 1, 0, 0});
    expect_same_image(few, bmp_builder(2, 1, 24).row_rgb({BLACK, WHITE}));

    // clr_used above 256: no palette is read at all, and every pixel is black.
    for (std::uint32_t clr_used : {257u, 0xFFFFFFFFu}) {
        bmp_builder many(2, 1, 8);
        many.clr_used(clr_used).raw_row({0, 1, 0, 0});
        EXPECT_EQ(mono_row(many, 2), (bytes{1, 1}));
    }
}

// struct_size is not examined: the palette or masks come from offset 54 and
// the rows from off_bits whatever it says.
TEST(BmpReader, InformationHeaderSizeIsNotExamined)
{
    const auto file = [](std::uint32_t struct_size) {
        bmp_builder b(3, 1, 4);
        b.struct_size(struct_size).palette({WHITE, BLACK}).palette_fill(14, WHITE).raw_row({0x10, 0x10, 0, 0});
        return b;
    };
    for (std::uint32_t size : {0u, 12u, 108u, 124u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        expect_same_image(file(size), file(40));
    }
}

// Every header byte set to each of a few extreme values, decoded into a
// buffer of exactly maxsize bytes: whatever the result, nothing is written
// past maxsize (the address sanitizer checks that), a success returns at most
// maxsize, and nothing past the returned size is touched.
TEST(BmpReader, HostileHeaderBytes)
{
    bmp_builder base(5, -3, 4);
    base.palette_fill(16, WHITE).zero_rows(3);
    const std::string good = base.bytes();
    for (int maxsize : {0, 7, 64}) {
        for (std::size_t at = 0; at < 54; at++) {
            for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                std::string file = good;
                file[at] = static_cast<char>(value);
                const decoded d = decode(file, maxsize);
                SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
                EXPECT_LE(d.ret, maxsize);
                if (d.ret >= 0) {
                    EXPECT_TRUE(d.untouched_from(static_cast<std::size_t>(d.ret)));
                }
            }
        }
    }
}

// Whatever the host's order: little-endian file bytes in, the value out;
// a host value in, its little-endian bytes out.
TEST(BmpReader, ByteOrder)
{
    const unsigned char le16[2] = {0x34, 0x12};
    unsigned short word;
    std::memcpy(&word, le16, 2);
    EXPECT_EQ(letoh16(word), 0x1234);

    const unsigned int value = htole32(0x11223344u);
    unsigned char le32[4];
    std::memcpy(le32, &value, 4);
    EXPECT_EQ((bytes{le32, le32 + 4}), (bytes{0x44, 0x33, 0x22, 0x11}));
}

TEST(BmpReader, Files)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("bmp-reader-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "one.bmp").string();
    {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string b = bmp_builder(1, 1, 24).row_rgb({BLACK}).bytes();
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    std::vector<unsigned char> out(4, UNTOUCHED);
    struct bitmap bm{};
    bm.data = out.data();
    EXPECT_EQ(read_bmp_file(path.c_str(), &bm, 4, FORMAT_MONO), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(read_bmp_file((dir / "missing.bmp").c_str(), &bm, 4, FORMAT_ANY), -11);
    // A directory opens but cannot be read: the read's -1 gives -12.
    EXPECT_EQ(read_bmp_file(dir.c_str(), &bm, 4, FORMAT_ANY), -12);
    fs::remove_all(dir);
}

}  // namespace
