// The profile's fixed data as the front end hands it out.
#include <gtest/gtest.h>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"
#include "this_profile.h"
#include "wps_parser.h"

namespace {

// Compares what the program exposes about its displays, buffer sizes and settings with the profile
// it was built for. Nothing is parsed: the tests read this_profile and check the screens table,
// the compile-time constants, the array lengths of the model and the global settings against it.
const facts::display &main_display = this_profile.main;

// The layout enumerators in the order of facts::display_layout.
constexpr pixel_layout layout_named[] = {
    LAYOUT_RGB565,           LAYOUT_RGB565_SWAPPED,    LAYOUT_GREY2_VERTICAL,
    LAYOUT_GREY2_HORIZONTAL, LAYOUT_GREY2_INTERLEAVED, LAYOUT_MONO_VERTICAL,
};

TEST(Profile, MainDisplayRecord)
{
    const int w = main_display.width, h = main_display.height, depth = main_display.depth;
    EXPECT_EQ(getwidth(), w);
    EXPECT_EQ(getheight(), h);
    EXPECT_EQ(screens[0].lcdwidth, w);
    EXPECT_EQ(screens[0].lcdheight, h);
    EXPECT_EQ(screens[0].depth, depth);
    EXPECT_EQ(screens[0].screen_type, SCREEN_MAIN);
    EXPECT_EQ(screens[0].is_color, depth == 16);
    EXPECT_EQ(screens[0].getwidth(), w);
    EXPECT_EQ(screens[0].getheight(), h);
    // The other tests choose their expected pixels by these constants.
    EXPECT_EQ(LCD_WIDTH, w);
    EXPECT_EQ(LCD_HEIGHT, h);
    EXPECT_EQ(LCD_DEPTH, depth);
    // The profile's layout serves as an index here, so a layout without an entry in layout_named
    // would read past the array.
    EXPECT_EQ(LCD_PIXEL_LAYOUT, layout_named[static_cast<int>(main_display.layout)]);
    if (depth > 1) {
        // A failed ASSERT leaves the test at once, so the calls below never go through a null
        // pointer.
        ASSERT_NE(screens[0].get_foreground, nullptr);
        EXPECT_EQ(screens[0].get_foreground(), 0u);
        EXPECT_EQ(screens[0].get_background(), 0u);
    } else {
        EXPECT_EQ(screens[0].get_foreground, nullptr);
    }
    // A remote depth of 0 means there is no remote display, and the table then holds the main
    // screen alone.
    EXPECT_EQ(screens.size(), this_profile.remote.depth != 0 ? 2u : 1u);
}

TEST(Profile, TablesSizedByTheDisplay)
{
    std::size_t size = 0;
    EXPECT_NE(plugin_get_buffer(&size), nullptr);
    EXPECT_EQ(size, static_cast<std::size_t>(this_profile.text_buffer));
    EXPECT_EQ(MAX_LINES, this_profile.lines);
    EXPECT_EQ(MAX_SUBLINES, this_profile.sublines);
    EXPECT_EQ(IMG_BUFSIZE, this_profile.img_buf);
    EXPECT_EQ(BMP_NAME_SLOTS, this_profile.bmp_names);
    // d can stay null because sizeof does not evaluate its operand: the lengths come from the
    // types alone.
    wps_data *d = nullptr;
    EXPECT_EQ(static_cast<int>(sizeof d->lines / sizeof d->lines[0]), this_profile.lines);
    EXPECT_EQ(static_cast<int>(sizeof d->sublines / sizeof d->sublines[0]), this_profile.sublines);
    EXPECT_EQ(static_cast<int>(sizeof d->img_buf), this_profile.img_buf);
}

TEST(Profile, Settings)
{
    EXPECT_TRUE(global_settings.statusbar);
    if (main_display.depth == 16) {
        EXPECT_EQ(global_settings.fg_color, 0xffff);
        EXPECT_EQ(global_settings.bg_color, 0);
    }
    EXPECT_TRUE(debug_wps);
}

}  // namespace
