// The viewport and status-bar tags: %V with its fields by depth, defaults and
// bounds against the main display, its line ranges and the restart of the
// current line; %Vd; %we and %wd.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

wps_data &d = model();

constexpr int W = this_profile.main.width;
constexpr int H = this_profile.main.height;

// A %V line with the four geometry fields and defaults for the rest of the
// profile's list (font, and the two colours above depth 1).
std::string vp_line(const std::string &x, const std::string &y, const std::string &w,
                    const std::string &h)
{
    return "%V|" + x + "|" + y + "|" + w + "|" + h + "|-|" + (LCD_DEPTH > 1 ? "-|-|" : "") + "\n";
}

std::string full_vp() { return vp_line("0", "0", "-", "-"); }

std::string failed_param(int line, int token, const std::string &desc = "No token")
{
    return err_line(line, invalid_param(token, desc));
}

TEST(ViewportTag, DefaultsOfEveryField)
{
    const parse_run r = parse_text("%V|0|0|-|-|-|-|-|\n");
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(d.num_viewports, 2);
    const wps_viewport &v = d.viewports[1];
    EXPECT_EQ(v.vp.x, 0);
    EXPECT_EQ(v.vp.y, 0);
    EXPECT_EQ(v.vp.width, W);
    EXPECT_EQ(v.vp.height, H);
    EXPECT_EQ(v.vp.font, 1);
    EXPECT_EQ(v.vp.drawmode, 3);
    EXPECT_EQ(v.hidden_flags, 0);
    EXPECT_EQ(v.label, 0);
    EXPECT_EQ(v.pb, nullptr);
    if constexpr (LCD_DEPTH == 16) {
        EXPECT_EQ(v.vp.fg_pattern, 0xffffu);  // the same in both byte orders
        EXPECT_EQ(v.vp.bg_pattern, 0u);
    } else if constexpr (LCD_DEPTH == 2) {
        EXPECT_EQ(v.vp.fg_pattern, 0u);
        EXPECT_EQ(v.vp.bg_pattern, 3u);
    }
    // The %V line is no display line: the default viewport gets none.
    EXPECT_EQ(d.viewports[0].first_line, 0);
    EXPECT_EQ(d.viewports[0].last_line, -1);
    EXPECT_EQ(v.first_line, 0);
    EXPECT_EQ(d.num_tokens, 0);
}

TEST(ViewportTag, GivenFieldsByDepth)
{
    if constexpr (LCD_DEPTH == 16) {
        const parse_run r = parse_text("%V|10|20|-|-|0|FF0000|0000FF|\n");
        ASSERT_TRUE(r.ok) << r.out;
        const viewport &vp = d.viewports[1].vp;
        EXPECT_EQ(vp.width, W - 10);
        EXPECT_EQ(vp.height, H - 20);
        EXPECT_EQ(vp.font, 0);
        const bool swapped = LCD_PIXEL_LAYOUT == LAYOUT_RGB565_SWAPPED;
        EXPECT_EQ(vp.fg_pattern, swapped ? 0x00F8u : 0xF800u);
        EXPECT_EQ(vp.bg_pattern, swapped ? 0x1F00u : 0x001Fu);
        // Grey values are no colours here.
        EXPECT_FALSE(parse_text("%V|0|0|-|-|-|1|-|\n").ok);
    } else if constexpr (LCD_DEPTH == 2) {
        ASSERT_TRUE(parse_text("%V|0|0|-|-|-|1|-|\n").ok);
        EXPECT_EQ(d.viewports[1].vp.fg_pattern, 1u);
        EXPECT_EQ(d.viewports[1].vp.bg_pattern, 3u);
        ASSERT_TRUE(parse_text("%V|0|0|-|-|-|-|2|\n").ok);
        EXPECT_EQ(d.viewports[1].vp.fg_pattern, 0u);
        EXPECT_EQ(d.viewports[1].vp.bg_pattern, 2u);
        EXPECT_FALSE(parse_text("%V|0|0|-|-|-|4|-|\n").ok);
        EXPECT_FALSE(parse_text("%V|0|0|-|-|-|FF0000|-|\n").ok);
    } else {
        // Five fields: the list ends at the font, whose next character is
        // the closing '|', and the rest of the line is never examined.
        const parse_run r = parse_text("%V|0|0|50|20|2|FF0000|000000|\n");
        ASSERT_TRUE(r.ok) << r.out;
        const viewport &vp = d.viewports[1].vp;
        EXPECT_EQ(vp.width, 50);
        EXPECT_EQ(vp.height, 20);
        EXPECT_EQ(vp.font, 1);
        EXPECT_TRUE(parse_text("%V|0|0|-|-|-|\n").ok);
        EXPECT_TRUE(parse_text("%V|0|0|-|-|-|zz\n").ok);
    }
}

TEST(ViewportTag, FontIsZeroOrOne)
{
    const char *const fields = LCD_DEPTH > 1 ? "|-|-|\n" : "|\n";
    const std::pair<const char *, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 1}, {"99", 1}, {"-", 1}};
    for (const auto &[font, want] : cases) {
        SCOPED_TRACE(font);
        ASSERT_TRUE(parse_text(std::string("%V|0|0|-|-|") + font + fields).ok);
        EXPECT_EQ(d.viewports[1].vp.font, want);
    }
}

TEST(ViewportTag, BoundsOfTheMainDisplay)
{
    const std::string w = std::to_string(W), h = std::to_string(H);
    const std::string w1 = std::to_string(W + 1), h1 = std::to_string(H + 1);
    const std::string half_x = std::to_string(W / 2), rest_w = std::to_string(W - W / 2);
    const std::string half_y = std::to_string(H / 2), rest_h = std::to_string(H - H / 2);
    struct bounds_case {
        std::string x, y, width, height;
        bool ok;
        int want_w, want_h;
    };
    const bounds_case cases[] = {
        {"0", "0", w, h, true, W, H},
        {"0", "0", w1, "-", false, 0, 0},
        {"0", "0", "-", h1, false, 0, 0},
        {std::to_string(W - 1), "0", "-", "-", true, 1, H},
        {w, "0", "-", "-", false, 0, 0},          // x = W
        {w, "0", "0", "-", false, 0, 0},          // even when empty
        {"0", std::to_string(H - 1), "-", "-", true, W, 1},
        {"0", h, "-", "0", false, 0, 0},          // y = H
        {half_x, "0", rest_w, "-", true, W - W / 2, H},  // ends at the right edge
        {half_x, "0", std::to_string(W - W / 2 + 1), "-", false, 0, 0},
        {"0", half_y, "-", rest_h, true, W, H - H / 2},  // ends at the bottom edge
        {"0", half_y, "-", std::to_string(H - H / 2 + 1), false, 0, 0},
        {"0", "0", "0", "0", true, 0, 0},         // an empty rectangle
        // Sums that would overflow an int fail like any rectangle past the edge.
        {"10", "0", "2147483647", "-", false, 0, 0},
        {"0", "10", "-", "2147483647", false, 0, 0},
        {"0", "0", "4294967306", "-", false, 0, 0},
        {"99999999999", "0", "-", "-", false, 0, 0},
        {"0", "99999999999", "-", "-", false, 0, 0},
    };
    for (const auto &c : cases) {
        const std::string text = vp_line(c.x, c.y, c.width, c.height);
        SCOPED_TRACE(text);
        const parse_run r = parse_text(text);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(d.viewports[1].vp.width, c.want_w);
            EXPECT_EQ(d.viewports[1].vp.height, c.want_h);
        } else {
            EXPECT_EQ(r.out, failed_param(1, 0));
        }
    }
}

TEST(ViewportTag, BadArgumentListsFailOnTheirOwnLine)
{
    std::vector<std::string> bad = {
        "%V|-|0|-|-|-|-|-|",  "%V|0|-|-|-|-|-|-|", "%V|0|0|-|-|",      "%V|0|0|+5|-|-|-|-|",
        "%V|0|0||-|-|-|-|",   "%V0|0|-|-|-|-|-|",  "%Vx|0|0|-|-|-|-|-|", "%Vl|A|0|0|-|-|-|-|-|",
        "%Vl|1|0|0|-|-|-|-|-|", "%Vl|a0|0|-|-|-|-|-|", "%V|0|0|-|-|-",  "%V| 0|0|-|-|-|-|-|",
        "%V",
    };
    if constexpr (LCD_DEPTH > 1) {
        bad.push_back("%V|0|0|-|-|-|");   // the sixth field is missing
        bad.push_back("%V|0|0|-|-|-|-|-");  // no closing '|'
        bad.push_back("%V|0|0|-|-|-|-|");  // the seventh field is empty
    }
    if constexpr (LCD_DEPTH == 16) {
        bad.push_back("%V|0|0|-|-|-|FF00G0|-|");
        bad.push_back("%V|0|0|-|-|-|FFFFF|-|");
        bad.push_back("%V|0|0|-|-|-|FFFFFF0|-|");
    }
    for (const auto &line : bad) {
        SCOPED_TRACE(line);
        const parse_run r = parse_text("x\n" + line + "\n");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, failed_param(2, 1));
    }
    // From the slot on, nothing is undone: the report counts the new viewport.
    const parse_run r = parse_text("%V|0|0|0|-|-|-|-|\n%V|-|0|-|-|-|-|-|\n", 1);
    EXPECT_NE(r.out.find("Number of viewports : 3\n"), std::string::npos) << r.out;
}

TEST(ViewportTag, LabelledViewport)
{
    const parse_run r = parse_text("%Vl|a|0|0|-|-|-|-|-|\n%Vl|z|1|1|-|-|-|-|-|\n");
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(d.viewports[1].label, 'a');
    EXPECT_EQ(d.viewports[1].hidden_flags, 1);
    EXPECT_EQ(d.viewports[2].label, 'z');
    EXPECT_EQ(d.viewports[2].vp.x, 1);
    EXPECT_EQ(d.viewports[2].vp.width, W - 1);
}

TEST(ViewportTag, TwentyThreeFitTheTwentyFourthFails)
{
    std::string text;
    for (int i = 0; i < 23; i++)
        text += vp_line(std::to_string(i), "0", "1", "1");
    const parse_run r = parse_text(text);
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(d.num_viewports, 24);
    EXPECT_EQ(d.viewports[23].vp.x, 22);

    const parse_run over = parse_text(text + vp_line("30", "0", "1", "1"));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.out, failed_param(24, 0));
    EXPECT_EQ(d.num_viewports, 24);  // the refused tag took no slot
    EXPECT_EQ(d.viewports[23].vp.x, 22);
}

TEST(ViewportTag, LineRangesAndTheLineNumbersAfterIt)
{
    ASSERT_TRUE(parse_text("A\n" + full_vp() + "B\n" + full_vp() + full_vp() + "C\n").ok);
    ASSERT_EQ(d.num_viewports, 4);
    const int want[4][2] = {{0, 0}, {1, 1}, {2, 1}, {2, 2}};  // viewport 2 is empty
    for (int v = 0; v < 4; v++) {
        EXPECT_EQ(d.viewports[v].first_line, want[v][0]) << v;
        EXPECT_EQ(d.viewports[v].last_line, want[v][1]) << v;
    }
    EXPECT_EQ(d.num_lines, 3);

    // The %V lines count as text lines for the message.
    const parse_run r = parse_text(full_vp() + full_vp() + "|\n");
    EXPECT_EQ(r.out, err_line(3, invalid_char(-1, "No token")));
}

TEST(ViewportTag, RestartsTheCurrentLineAfterEarlierTokens)
{
    const parse_run r = parse_text("A%V|0|0|-|-|-|-|-| ignored %| text\nB\n");
    ASSERT_TRUE(r.ok) << r.out;
    ASSERT_EQ(d.num_tokens, 2);  // A stays in the table
    EXPECT_EQ(d.viewports[0].last_line, -1);
    EXPECT_EQ(d.viewports[1].first_line, 0);
    EXPECT_EQ(d.viewports[1].last_line, 0);
    EXPECT_EQ(d.lines[0].first_subline_idx, 0);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(d.sublines[0].first_token_idx, 1);  // the line now begins at B
    EXPECT_EQ(std::string(d.strings[d.tokens[1].value.i]), "B");
}

TEST(ViewportTag, RestartSkippedWhenTheSublineTableIsFull)
{
    // The line end opens the subline one past the table, which has no
    // record; a %V then must not write one.
    const parse_run r = parse_text(repeat(";", this_profile.sublines - 1) + "\n" + full_vp());
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(d.num_sublines, this_profile.sublines);
    EXPECT_EQ(d.viewports[1].first_line, 1);
    EXPECT_EQ(d.lines[1].first_subline_idx, 0);
}

TEST(ViewportEnableTag, TakesOneLowerCaseLetter)
{
    ASSERT_TRUE(parse_text("%Vda%Vdz\n").ok);
    ASSERT_EQ(d.num_tokens, 2);
    EXPECT_EQ(d.tokens[0].type, WPS_VIEWPORT_ENABLE);
    EXPECT_EQ(d.tokens[0].value.i, 97);
    EXPECT_EQ(d.tokens[1].value.i, 122);  // no viewport labelled z is needed
    EXPECT_EQ(d.sublines[0].line_type, REFRESH_CONTINUOUS);

    ASSERT_TRUE(parse_text("%Vdab\n").ok);
    ASSERT_EQ(d.num_tokens, 2);
    EXPECT_EQ(std::string(d.strings[d.tokens[1].value.i]), "b");

    for (const char *bad : {"%VdA", "%Vd1", "%Vd\n", "%Vd", "%Vd|a"}) {
        SCOPED_TRACE(bad);
        const parse_run r = parse_text(std::string("x") + bad);
        EXPECT_EQ(r.out, failed_param(1, 1, "enable VP:0"));
    }
}

TEST(StatusBarTags, MoveTheDefaultViewport)
{
    struct sb_case {
        std::string text;
        int y, height;
        bool show;
    };
    const sb_case cases[] = {
        {"%wd\n", 0, H, false},
        {"%wd\n%wd\n", 0, H, false},
        {"%wd\n%we\n", 8, H - 8, true},
        {"%we\n", 8, H - 8, true},
        {"%we\n%we\n", 8, H - 8, true},
        {full_vp() + "%wd\n", 0, H, false},  // acts on viewport 0 from any viewport
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parse_text(c.text).ok);
        EXPECT_EQ(d.viewports[0].vp.y, c.y);
        EXPECT_EQ(d.viewports[0].vp.height, c.height);
        EXPECT_EQ(d.viewports[0].vp.width, W);
        EXPECT_TRUE(d.wps_sb_tag);
        EXPECT_EQ(d.show_sb_on_wps, c.show);
        EXPECT_EQ(d.num_tokens, 0);
        EXPECT_EQ(d.num_lines, 0);  // their lines are no display lines
    }
    EXPECT_EQ(d.viewports[1].vp.y, 0);
    EXPECT_EQ(d.viewports[1].vp.height, H);
}

TEST(StatusBarTags, ConsumeTheirLineUnexamined)
{
    ASSERT_TRUE(parse_text("%wd junk | > < %\nA\n").ok);
    ASSERT_EQ(d.num_tokens, 1);
    EXPECT_EQ(d.num_lines, 1);
    EXPECT_EQ(parse_text("%we\n%wd|\n>\n").out, err_line(3, invalid_char(-1, "No token")));
}

}  // namespace
