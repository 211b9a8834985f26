// The profile's fixed data as the front end hands it out.
#include <gtest/gtest.h>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"

namespace {

struct expected_profile {
    int w, h, depth;
    std::size_t text_buffer;
    int lines, sublines, img_buf, screens;
};

// clang-format off
constexpr expected_profile expected[25] = {
    {160, 128, 16,  524288,  52, 156,  46080, 2}, {176, 220, 16, 524288,  90, 270,  87120, 1},
    {240, 320, 16,  524288, 130, 390, 172800, 1}, {220, 176, 16, 524288,  72, 216,  87120, 2},
    {132,  80, 16,  524288,  34, 102,  23760, 1}, {160, 128, 16, 524288,  52, 156,  46080, 1},
    {220, 176, 16,  524288,  72, 216,  87120, 1}, {128, 128, 16, 524288,  52, 156,  36864, 1},
    {320, 240, 16,  524288,  98, 294, 172800, 1}, {176, 132, 16, 524288,  54, 162,  52272, 1},
    {160, 128,  2,  524288,  52, 156,  10240, 2}, {160, 128,  2, 524288,  52, 156,  10240, 2},
    {138, 110,  2,  524288,  46, 138,   7590, 1}, {160, 128,  2, 524288,  52, 156,  10240, 1},
    {128,  96,  2,  524288,  40, 120,   6144, 1}, {160, 128,  2, 524288,  52, 156,  10240, 1},
    {320, 240, 16, 1048576,  98, 294, 172800, 1}, {220, 176, 16, 524288,  72, 216,  87120, 1},
    {128,  64, 16,   32768,  26,  78,  18432, 1}, {640, 480, 16, 1048576, 194, 582, 691200, 1},
    {128,  64,  1,   32768,  26,  78,   3072, 1}, {160, 128,  1, 524288,  52, 156,   7680, 1},
    {128,  64,  1,   65536,  26,  78,   3072, 1}, {112,  64,  1,  32768,  26,  78,   2688, 1},
    {112,  64,  1,   32768,  26,  78,   2688, 1},
};
// clang-format on

const expected_profile &want = expected[SKINLINT_PROFILE - 1];

TEST(Profile, MainDisplayRecord)
{
    EXPECT_EQ(getwidth(), want.w);
    EXPECT_EQ(getheight(), want.h);
    EXPECT_EQ(screens[0].lcdwidth, want.w);
    EXPECT_EQ(screens[0].lcdheight, want.h);
    EXPECT_EQ(screens[0].depth, want.depth);
    EXPECT_EQ(screens[0].screen_type, SCREEN_MAIN);
    EXPECT_EQ(screens[0].is_color, want.depth == 16);
    EXPECT_EQ(screens[0].getwidth(), want.w);
    EXPECT_EQ(screens[0].getheight(), want.h);
    if (want.depth > 1) {
        ASSERT_NE(screens[0].get_foreground, nullptr);
        EXPECT_EQ(screens[0].get_foreground(), 0u);
        EXPECT_EQ(screens[0].get_background(), 0u);
    } else {
        EXPECT_EQ(screens[0].get_foreground, nullptr);
    }
    EXPECT_EQ(static_cast<int>(screens.size()), want.screens);
}

TEST(Profile, TablesSizedByTheDisplay)
{
    std::size_t size = 0;
    EXPECT_NE(plugin_get_buffer(&size), nullptr);
    EXPECT_EQ(size, want.text_buffer);
    EXPECT_EQ(MAX_LINES, want.lines);
    EXPECT_EQ(MAX_SUBLINES, want.sublines);
    EXPECT_EQ(IMG_BUFSIZE, want.img_buf);
    wps_data *d = nullptr;
    EXPECT_EQ(static_cast<int>(sizeof d->lines / sizeof d->lines[0]), want.lines);
    EXPECT_EQ(static_cast<int>(sizeof d->sublines / sizeof d->sublines[0]), want.sublines);
    EXPECT_EQ(static_cast<int>(sizeof d->img_buf), want.img_buf);
}

TEST(Profile, Settings)
{
    EXPECT_TRUE(global_settings.statusbar);
    if (want.depth == 16) {
        EXPECT_EQ(global_settings.fg_color, 0xffff);
        EXPECT_EQ(global_settings.bg_color, 0);
    }
    EXPECT_TRUE(debug_wps);
}

}  // namespace
