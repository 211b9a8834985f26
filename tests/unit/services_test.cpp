// The front end's stand-ins for player services: the remote display record
// of the four profiles that carry one, the backdrop loaders and the area
// clear through a record's operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_access.h"
#include "skinlint.h"
#include "this_profile.h"

namespace {

TEST(Services, RemoteDisplayRecord)
{
    const facts::display &want = this_profile.remote;
    if (want.depth == 0) {
        EXPECT_EQ(screens.size(), 1u);
        return;
    }
    ASSERT_EQ(screens.size(), 2u);
    const screen &s = screens.back();  // the remote record, second of two
    EXPECT_EQ(s.screen_type, SCREEN_REMOTE);
    EXPECT_EQ(s.lcdwidth, want.width);
    EXPECT_EQ(s.lcdheight, want.height);
    EXPECT_EQ(s.depth, want.depth);
    EXPECT_FALSE(s.is_color);
    EXPECT_FALSE(s.has_disk_led);
    EXPECT_EQ(s.pixel_format, 0);
    ASSERT_NE(s.getwidth, nullptr);
    EXPECT_EQ(s.getwidth(), want.width);
    EXPECT_EQ(s.getheight(), want.height);
    // Only the depth-2 remotes answer colour queries.
    EXPECT_EQ(s.get_background != nullptr, want.depth == 2);
    EXPECT_EQ(s.get_foreground != nullptr, want.depth == 2);
    if (want.depth == 2) {
        EXPECT_EQ(s.get_background(), 0u);
    }
}

TEST(Services, BackdropIsAcceptedUnread)
{
    EXPECT_TRUE(load_wps_backdrop("/no/such/dir/back.bmp"));
    EXPECT_TRUE(load_wps_backdrop(""));
    EXPECT_TRUE(load_remote_wps_backdrop("/no/such/dir/back.bmp"));
    EXPECT_EQ(dummy_func2(), 0u);
}

std::vector<std::string> calls;

TEST(Services, ClearAreaThroughTheRecord)
{
    // The program's own records fill neither operation: nothing to call.
    screen_clear_area(&screens[0], 0, 0, 10, 10);

    screen s{};
    s.set_drawmode = [](int mode) { calls.push_back("mode " + std::to_string(mode)); };
    s.fillrect = [](int x, int y, int w, int h) {
        calls.push_back("fill " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(w) + "x" + std::to_string(h));
    };
    calls.clear();
    screen_clear_area(&s, 1, 2, 3, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"mode 7", "fill 1,2 3x4", "mode 3"}));
}

}  // namespace
