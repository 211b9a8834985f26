// How decoded pixels are stored: the 5-6-5 rounding, the grey levels and the
// mono threshold, where each pixel lands in each layout, and how many bytes an
// image takes. Every test runs on every profile; native expectations follow
// the profile's own layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bmp_decode.h"
#include "this_profile.h"

namespace {

using bytes = std::vector<unsigned char>;

// 16-bit units as the reader stores them, in host order.
bytes units(std::initializer_list<std::uint16_t> values)
{
    bytes out;
    for (std::uint16_t v : values) {
        unsigned char b[2];
        std::memcpy(b, &v, 2);
        out.push_back(b[0]);
        out.push_back(b[1]);
    }
    return out;
}

// Colours of the four 2-bit grey values: 3 is the darkest.
bmp_colour grey_of_value(unsigned value)
{
    static const bmp_colour by_value[4] = {grey(255), grey(170), grey(85), grey(0)};
    return by_value[value];
}

struct worked_value {
    bmp_colour pixel;
    std::uint16_t rgb565;
    std::uint16_t swapped;
    unsigned grey2;  // the stored 2-bit value, 3 - grey level
    bool dark;       // the mono bit
};

// clang-format off
const worked_value worked[] = {
    //  red  green blue      565     swapped  2-bit  mono
    {{255,   0,   0},     0xF800, 0x00F8,  2, true},   // brightness 76
    {{  0, 255,   0},     0x07E0, 0xE007,  1, false},  // 153
    {{  0,   0, 255},     0x001F, 0x1F00,  3, true},   // 25
    {{255, 255, 255},     0xFFFF, 0xFFFF,  0, false},
    {{  0,   0,   0},     0x0000, 0x0000,  3, true},
    {{128, 128, 128},     0x8410, 0x1084,  1, false},  // 128: the first light grey
    {{127, 127, 127},     0x7BEF, 0xEF7B,  2, true},   // 127: the last dark one
    // 5-bit rounding edges 4/5 and 250/251, 6-bit edge 2/3
    {{  4,   0,   0},     0x0000, 0x0000,  3, true},
    {{  5,   0,   0},     0x0800, 0x0008,  3, true},
    {{  0,   0, 250},     0x001E, 0x1E00,  3, true},
    {{  0,   0, 251},     0x001F, 0x1F00,  3, true},
    {{  0,   2,   0},     0x0000, 0x0000,  3, true},
    {{  0,   3,   0},     0x0020, 0x2000,  3, true},
    // grey level edges 42/43, 127/128 (above) and 212/213
    {{ 42,  42,  42},     0x2945, 0x4529,  3, true},
    {{ 43,  43,  43},     0x2965, 0x6529,  2, true},
    {{212, 212, 212},     0xD69A, 0x9AD6,  1, false},
    {{213, 213, 213},     0xD6BA, 0xBAD6,  0, false},
};
// clang-format on

// The stored form of a 1 x 1 image of `w` in `layout`.
bytes one_pixel(pixel_layout layout, const worked_value &w)
{
    switch (layout) {
    case LAYOUT_RGB565:
        return units({w.rgb565});
    case LAYOUT_RGB565_SWAPPED:
        return units({w.swapped});
    case LAYOUT_GREY2_VERTICAL:  // row 0 in bits 1-0
        return {static_cast<unsigned char>(w.grey2)};
    case LAYOUT_GREY2_HORIZONTAL:  // column 0 in bits 7-6
        return {static_cast<unsigned char>(w.grey2 << 6)};
    case LAYOUT_GREY2_INTERLEAVED:  // value bit 0 in bit 0, bit 1 in bit 8
        return units({static_cast<std::uint16_t>((w.grey2 & 1) | (w.grey2 >> 1) << 8)});
    case LAYOUT_MONO_VERTICAL:
        break;
    }
    return {static_cast<unsigned char>(w.dark ? 1 : 0)};
}

// The same pixel from three sources: 24-bit, 32-bit with a reserved byte that
// must not matter, and an 8-bit palette entry whose reserved byte is set too.
std::vector<bmp_builder> sources_of(bmp_colour c)
{
    bmp_colour with_reserved = c;
    with_reserved.reserved = 0xC3;
    return {
        bmp_builder(1, 1, 24).row_rgb({c}),
        bmp_builder(1, 1, 32).row_rgb({with_reserved}),
        bmp_builder(1, 1, 8).clr_used(1).palette({with_reserved}).row_indices({0}),
    };
}

TEST(BmpLayout, WorkedValuesInTheNativeLayout)
{
    for (const worked_value &w : worked) {
        for (const bmp_builder &src : sources_of(w.pixel)) {
            const decoded d = decode(src, 2, FORMAT_NATIVE);
            const bytes want = one_pixel(LCD_PIXEL_LAYOUT, w);
            SCOPED_TRACE(testing::Message() << "pixel " << int(w.pixel.red) << "," << int(w.pixel.green)
                                            << "," << int(w.pixel.blue));
            ASSERT_EQ(d.ret, static_cast<int>(want.size()));
            EXPECT_EQ(d.head(want.size()), want);
            EXPECT_TRUE(d.untouched_from(want.size()));
        }
    }
}

TEST(BmpLayout, WorkedValuesInMono)
{
    for (const worked_value &w : worked) {
        for (const bmp_builder &src : sources_of(w.pixel)) {
            const decoded d = decode(src, 1, FORMAT_MONO);
            SCOPED_TRACE(testing::Message() << "pixel " << int(w.pixel.red) << "," << int(w.pixel.green)
                                            << "," << int(w.pixel.blue));
            ASSERT_EQ(d.ret, 1);
            EXPECT_EQ(d.out[0], w.dark ? 1 : 0);
        }
    }
}

// Where each pixel of a small image lands, in the profile's own layout. The
// images are stored top-down so that the rows below read in display order.
TEST(BmpLayout, NativePacking)
{
    const auto g = grey_of_value;
    bmp_builder src(0, 0, 24);
    bytes want;
    switch (LCD_PIXEL_LAYOUT) {
    case LAYOUT_RGB565:
    case LAYOUT_RGB565_SWAPPED: {
        // 3 x 2: unit row * 3 + col, each assigned whole.
        src = bmp_builder(3, -2, 24)
                  .row_rgb({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}})
                  .row_rgb({{255, 255, 255}, {0, 0, 0}, {128, 128, 128}});
        want = LCD_PIXEL_LAYOUT == LAYOUT_RGB565
                   ? units({0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410})
                   : units({0x00F8, 0xE007, 0x1F00, 0xFFFF, 0x0000, 0x1084});
        break;
    }
    case LAYOUT_GREY2_HORIZONTAL:
        // 5 x 2: four pixels per byte from bit 7 down; a partial last byte
        // keeps its unused bit pairs at 0.
        src = bmp_builder(5, -2, 24)
                  .row_rgb({g(3), g(2), g(1), g(0), g(3)})
                  .row_rgb({g(0), g(0), g(0), g(0), g(1)});
        want = {0xE4, 0xC0, 0x00, 0x40};
        break;
    case LAYOUT_GREY2_VERTICAL:
        // 2 x 5: four rows of a column per byte, row 0 in bits 1-0; the
        // second unit row holds row 4 only.
        src = bmp_builder(2, -5, 24)
                  .row_rgb({g(3), g(0)})
                  .row_rgb({g(2), g(0)})
                  .row_rgb({g(1), g(0)})
                  .row_rgb({g(0), g(0)})
                  .row_rgb({g(3), g(1)});
        want = {0x1B, 0x00, 0x03, 0x01};
        break;
    case LAYOUT_GREY2_INTERLEAVED:
        // 2 x 9: eight rows of a column per unit, value bit 0 in the low
        // byte and bit 1 in the high byte; the second unit row holds row 8.
        src = bmp_builder(2, -9, 24)
                  .row_rgb({g(3), g(0)})
                  .row_rgb({g(2), g(0)})
                  .row_rgb({g(1), g(0)})
                  .row_rgb({g(0), g(0)})
                  .row_rgb({g(0), g(0)})
                  .row_rgb({g(0), g(0)})
                  .row_rgb({g(0), g(0)})
                  .row_rgb({g(0), g(3)})
                  .row_rgb({g(3), g(0)});
        want = units({0x0305, 0x8080, 0x0101, 0x0000});
        break;
    case LAYOUT_MONO_VERTICAL:
        GTEST_SKIP() << "the mono layout is covered by MonoPacking";
    }
    const decoded d = decode(src, static_cast<int>(want.size()), FORMAT_NATIVE);
    ASSERT_EQ(d.ret, static_cast<int>(want.size()));
    EXPECT_EQ(d.out, want);
}

// 3 x 9 in mono on every profile: eight rows of a column per byte, row 0 in
// bit 0; the second unit row holds row 8 only, its other bits 0.
TEST(BmpLayout, MonoPacking)
{
    const bmp_colour k = grey(0), w = grey(255);
    bmp_builder src(3, -9, 24);
    src.row_rgb({k, w, w})   // row 0
        .row_rgb({w, k, w})  // row 1
        .row_rgb({w, w, w})
        .row_rgb({w, w, w})
        .row_rgb({w, w, w})
        .row_rgb({w, w, w})
        .row_rgb({w, w, w})
        .row_rgb({w, w, k})   // row 7
        .row_rgb({w, k, k});  // row 8
    const decoded d = decode(src, 6, FORMAT_MONO);
    ASSERT_EQ(d.ret, 6);
    EXPECT_EQ(d.out, (bytes{0x01, 0x02, 0x80, 0x00, 0x01, 0x01}));
}

struct shape_size {
    int w, h;
    int rgb565, grey2_vertical, grey2_horizontal, grey2_interleaved, mono;
};

// clang-format off
const shape_size shapes[] = {
    // w  h   565  vert horiz inter mono
    {1, 1,    2,   1,   1,    2,    1},
    {3, 8,   48,   6,   8,    6,    3},   // an odd size is returned exactly
    {5, 5,   50,  10,  10,   10,    5},
    {7, 4,   56,   7,   8,   14,    7},
    {8, 9,  144,  24,  18,   32,   16},
};
// clang-format on

int native_size(const shape_size &s)
{
    switch (LCD_PIXEL_LAYOUT) {
    case LAYOUT_RGB565:
    case LAYOUT_RGB565_SWAPPED:
        return s.rgb565;
    case LAYOUT_GREY2_VERTICAL:
        return s.grey2_vertical;
    case LAYOUT_GREY2_HORIZONTAL:
        return s.grey2_horizontal;
    case LAYOUT_GREY2_INTERLEAVED:
        return s.grey2_interleaved;
    case LAYOUT_MONO_VERTICAL:
        break;
    }
    return s.mono;
}

// Each size is checked against a buffer of exactly that many bytes and one
// byte less.
void expect_size(const bmp_builder &src, int format, int size)
{
    const decoded d = decode(src, size, format);
    EXPECT_EQ(d.ret, size);
    EXPECT_EQ(decode(src, size - 1, format).ret, -6);
}

TEST(BmpLayout, SizesOfSmallImages)
{
    for (const shape_size &s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        bmp_builder src(s.w, s.h, 8);
        src.palette({grey(0)}).clr_used(1).zero_rows(s.h);
        expect_size(src, FORMAT_NATIVE, native_size(s));
        expect_size(src, FORMAT_MONO, s.mono);
    }
}

// Bytes of an image of the whole display: two a pixel at depth 16; the grey
// layouts pack four pixels of a column (vertical) or of a row (horizontal)
// into a byte, or eight of a column into a 16-bit unit (interleaved); mono
// packs eight of a column into a byte.
int full_screen_mono()
{
    return this_profile.main.width * ((this_profile.main.height + 7) / 8);
}

int full_screen_native()
{
    const int w = this_profile.main.width, h = this_profile.main.height;
    using enum facts::display_layout;
    switch (this_profile.main.layout) {
    case rgb565:
    case rgb565_swapped:
        return w * h * 2;
    case grey2_vertical:
        return w * ((h + 3) / 4);
    case grey2_horizontal:
        return (w + 3) / 4 * h;
    case grey2_interleaved:
        return w * ((h + 7) / 8) * 2;
    case mono_vertical:
        break;
    }
    return full_screen_mono();
}

TEST(BmpLayout, FullScreenImages)
{
    const int w = this_profile.main.width, h = this_profile.main.height;
    bmp_builder colour(w, h, 24);
    colour.zero_rows(h);
    EXPECT_EQ(decode(colour).ret, full_screen_native());

    // A one-bit source is stored as mono on every profile.
    bmp_builder one_bit(w, h, 1);
    one_bit.palette({grey(0), grey(255)}).zero_rows(h);
    const decoded d = decode(one_bit);
    EXPECT_EQ(d.ret, full_screen_mono());
    EXPECT_EQ(d.out[0], 0xFF);  // every pixel is palette entry 0, black
}

}  // namespace
