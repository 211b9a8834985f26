// The album-art tags %Cl and %C, the directory levels %d and %D and the
// subline time-out %t.
#include <gtest/gtest.h>

#include <string>

#include "parse_helpers.h"
#include "this_profile.h"

namespace {

// Shared by every test here: they call parse_text and then read its result through this reference.
// The next parse replaces what they look at, so the checks on one text must come before the next
// call.
wps_data &d = model();

// The size rows below need a display of at least 100 by 80 and at most 999 each way, or the clamp
// to W and H would change the results they expect.
constexpr int W = this_profile.main.width;
constexpr int H = this_profile.main.height;

// Only meaningful for a string token, whose value.i is an index into d.strings. Other tokens keep
// other things there, such as a directory level or a time-out.
std::string string_at(int token) { return d.strings[d.tokens[token].value.i]; }

TEST(AlbumArtLoadTag, FieldsLettersAndClamps)
{
    // This is not a template, so the branch not taken is still compiled: the albumart fields of
    // wps_data have to exist on profiles without album art too.
    if constexpr (!this_profile.albumart) {
        GTEST_SKIP() << "no album art on this profile";
    } else {
        struct aa_case {
            std::string args;  // after "%Cl"
            int x, y;
            unsigned xalign, yalign;
            int max_w, max_h;
        };
        // The expected alignments are sums. Centre is 0x40, and l, b or '+' gives 0x80 while r, t
        // or '-' gives 0x20. To that i adds 0x08, d adds 0x10 and s adds both, so "dl" is 0x10 +
        // 0x80 = 0x90 and "iD" is 0x40 + 0x18 = 0x58. A sign before a size is therefore an
        // alignment: "-50" is 0x20 with size 50.
        const aa_case cases[] = {
            {"|10|20|||", 10, 20, 0x40, 0x40, 0, 0},
            {"|10|20|l100|b80|", 10, 20, 0x80, 0x80, 100, 80},
            {"|0|0|-50|+40|", 0, 0, 0x20, 0x80, 50, 40},
            {"|0|0|dl||", 0, 0, 0x90, 0x40, 0, 0},  // the flag stays with the alignment
            {"|0|0|lr||", 0, 0, 0x20, 0x40, 0, 0},  // the last alignment wins
            {"|0|0|s|d|", 0, 0, 0x58, 0x50, 0, 0},
            {"|0|0|LcR|BCT|", 0, 0, 0x20, 0x20, 0, 0},
            {"|0|0|iD|Ii|", 0, 0, 0x58, 0x48, 0, 0},
            {"|0|0|+|-|", 0, 0, 0x80, 0x20, 0, 0},
            {"|12px|34|||", 12, 34, 0x40, 0x40, 0, 0},  // passed over up to the '|'
            {"|0|0|50 px|40 px| trailing", 0, 0, 0x40, 0x40, 50, 40},
            {"|0|0|999|999|", 0, 0, 0x40, 0x40, W, H},
            {"|0|0|" + std::to_string(W) + "|" + std::to_string(H) + "|", 0, 0, 0x40, 0x40, W, H},
            {"|0|0|" + std::to_string(W + 1) + "|" + std::to_string(H + 1) + "|", 0, 0, 0x40, 0x40, W, H},
            {"|0|0|0|0|", 0, 0, 0x40, 0x40, 0, 0},
            // Sizes and positions are taken to 16 bits first: 40000 is
            // negative, so its size clamps to 0.
            {"|0|0|40000|70000|", 0, 0, 0x40, 0x40, 0, H},
            {"|70000|65535|||", 4464, -1, 0x40, 0x40, 0, 0},
            {"|99999999999999999999|0|||", -1, 0, 0x40, 0x40, 0, 0},  // 65535 in 16 bits
        };
        for (const auto &c : cases) {
            const std::string text = "%Cl" + c.args + "\nA\n";
            SCOPED_TRACE(text);
            const parse_run r = parse_text(text);
            ASSERT_TRUE(r.ok) << r.out;
            EXPECT_EQ(d.wps_uses_albumart, 2);
            EXPECT_EQ(d.albumart_x, c.x);
            EXPECT_EQ(d.albumart_y, c.y);
            EXPECT_EQ(d.albumart_xalign, c.xalign);
            EXPECT_EQ(d.albumart_yalign, c.yalign);
            EXPECT_EQ(d.albumart_max_width, c.max_w);
            EXPECT_EQ(d.albumart_max_height, c.max_h);
            // The line is consumed: no token, and A is display line 0.
            ASSERT_EQ(d.num_tokens, 1);
            EXPECT_EQ(d.num_lines, 1);
        }
    }
}

TEST(AlbumArtLoadTag, BadDeclarations)
{
    if constexpr (!this_profile.albumart) {
        GTEST_SKIP() << "no album art on this profile";
    } else {
        // Each row breaks one rule: four fields, each closed by '|', all before the line end, and
        // a line end after them. Positions take no sign, and each axis refuses the other's
        // letters, t for x and r for y. "|0|0|||" is complete but ends the text without a line
        // end.
        const char *const bad[] = {
            "|10|20|\n",  "|10|20||\n", "|-5|0|||\n",   "|0|0|x||\n",  "10|20|||\n",  "||20|||\n",
            "|0|x|||\n",  "|0||||\n",   "|0|0|t||\n",   "|0|0||r|\n",  "|0|0|50\n",   "|0|0|50|40\n",
            "|0|0|-|\n",  "|0|0|\n|||\n", "|0|0|||",     "",            "|+1|0|||\n",
        };
        for (const char *args : bad) {
            SCOPED_TRACE(args);
            const parse_run r = parse_text(std::string("A\n%Cl") + args);
            EXPECT_EQ(r.out, err_line(2, invalid_param(1, "No token")));
        }
        // What was read before the failure stays until the next reset.
        EXPECT_FALSE(parse_text("%Cl|10|20|\n").ok);
        EXPECT_EQ(d.albumart_x, 10);
        EXPECT_EQ(d.albumart_y, 20);
        // An empty size in a complete declaration gives 0, so -1 shows that the parse stopped
        // before the width field was done.
        EXPECT_EQ(d.albumart_max_width, -1);
        EXPECT_EQ(d.wps_uses_albumart, 0);
    }
}

TEST(AlbumArtLoadTag, TheLastDeclarationReplacesEverything)
{
    if constexpr (!this_profile.albumart) {
        GTEST_SKIP() << "no album art on this profile";
    } else {
        // The first declaration sets 0x90, 100, 0x88 and 80. The second leaves those fields empty,
        // so they must be written with the defaults and not just skipped.
        ASSERT_TRUE(parse_text("%Cl|5|6|ld100|bi80|\n%Cl|1|2|||\n").ok);
        EXPECT_EQ(d.albumart_x, 1);
        EXPECT_EQ(d.albumart_y, 2);
        EXPECT_EQ(d.albumart_xalign, 0x40);
        EXPECT_EQ(d.albumart_yalign, 0x40);
        EXPECT_EQ(d.albumart_max_width, 0);
        EXPECT_EQ(d.albumart_max_height, 0);
    }
}

TEST(AlbumArtTag, ConditionOrDisplay)
{
    if constexpr (!this_profile.albumart) {
        // Without the rows, %C and %Cl are two-character unknown tags.
        EXPECT_EQ(parse_text("%?C<yes|no>").out, err_line(1, syntax_error(2, "String 'yes'")));
        EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_UNKNOWN);
        EXPECT_EQ(parse_text("%Cl|0|0|||\n").out, err_line(1, invalid_char(0, "Unknown token")));
    } else {
        // The '%?' itself is token 0, so the condition is token 1, '<' is token 2 and the first
        // string is token 3.
        ASSERT_TRUE(parse_text("%?C<yes|no>\n").ok);
        EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_ALBUMART_FOUND);
        EXPECT_FALSE(d.tokens[1].next);
        EXPECT_EQ(d.tokens[2].type, WPS_TOKEN_CONDITIONAL_START);
        EXPECT_EQ(d.sublines[0].line_type, REFRESH_PER_TRACK);

        ASSERT_TRUE(parse_text("%?Cn<yes|no>\n").ok);
        EXPECT_EQ(d.tokens[1].type, WPS_TOKEN_ALBUMART_FOUND);
        EXPECT_TRUE(d.tokens[1].next);
        EXPECT_EQ(string_at(3), "yes");  // the n was taken

        // A condition that '<' does not follow: the token is counted as no
        // token, and the conditional fails.
        EXPECT_EQ(parse_text("%?Cx<yes|no>").out, err_line(1, syntax_error(2, "String 'x'")));
        EXPECT_EQ(d.tokens[1].type, WPS_NO_TOKEN);
        EXPECT_EQ(parse_text("%?Cn;").out, err_line(1, unclosed()));
        EXPECT_EQ(parse_text("%?C").out, err_line(1, unclosed()));

        struct display_case {
            const char *text;
            int token, cond_index;
        };
        // The index is that of the innermost open conditional's own token. In the second row the
        // tokens run %?, ia, '<', x, '|', %?, it, '<', %C, so the tag is 8 and its conditional 5.
        const display_case cases[] = {
            {"%?ia<%C|none>\n", 3, 0},
            {"%?ia<x|%?it<%C|y>>\n", 8, 5},
            {"%?ia<%C|b>\n%C\n", 7, -1},  // outside every conditional there is none
            {"%C\n", 0, -1},
            {"A%C\n", 1, -1},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            const parse_run r = parse_text(c.text);
            ASSERT_TRUE(r.ok) << r.out;
            EXPECT_EQ(d.tokens[c.token].type, WPS_TOKEN_ALBUMART_DISPLAY);
            EXPECT_FALSE(d.tokens[c.token].next);
            // The model holds a single index, so the last %C decides: in the third row the one
            // inside the conditional had 0, and the one on the next line leaves -1.
            EXPECT_EQ(d.albumart_cond_index, c.cond_index);
        }
    }
}

TEST(DirLevelTag, TakesOneCharacterWhateverItIs)
{
    // A digit gives its value as the level and any other character gives 0, but both are consumed.
    // "%d12" is thus level 1 followed by the text "2".
    struct dir_case {
        const char *text;
        int level;
        bool next;
        const char *rest;  // the string token after it, or null
    };
    // clang-format off
    const dir_case cases[] = {
        {"%d1",    1, false, nullptr},
        {"%D2",    2, true,  nullptr},
        {"%d9",    9, false, nullptr},
        {"%dx",    0, false, nullptr},
        {"%d12",   1, false, "2"},
        {"%Dx.",   0, true,  "."},
        {"%d%ia",  0, false, "ia"},   // the '%' is the level character
        {"%d",     0, false, nullptr},  // at the end of the text
        {"%D",     0, true,  nullptr},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const parse_run r = parse_text(c.text);
        ASSERT_TRUE(r.ok) << r.out;
        // The level character must not leave a token of its own.
        ASSERT_EQ(d.num_tokens, c.rest ? 2 : 1);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_FILE_DIRECTORY);
        EXPECT_EQ(d.tokens[0].value.i, c.level);
        EXPECT_EQ(d.tokens[0].next, c.next);
        if (c.rest) {
            EXPECT_EQ(string_at(1), c.rest);
        }
    }
}

TEST(DirLevelTag, ALineEndJoinsTheLinesButCounts)
{
    const parse_run r = parse_text("%d\nB\n%D\nC\n|");
    EXPECT_EQ(r.out, err_line(5, invalid_char(3, "String 'C'")));
    ASSERT_EQ(d.num_tokens, 4);
    EXPECT_EQ(d.num_lines, 2);
    EXPECT_EQ(d.lines[0].num_sublines, 1);
    EXPECT_EQ(d.sublines[1].first_token_idx, 2);
    EXPECT_EQ(d.tokens[0].value.i, 0);
    EXPECT_EQ(string_at(1), "B");
}

TEST(SublineTimeoutTag, TenthsOfASecond)
{
    // The value is in tenths and kept to 16 bits: 7000 seconds are 70000 tenths, less 65536 is
    // 4464. The twenty nines come to 65535 in 16 bits, and ten times that, 655350, leaves 65526.
    struct t_case {
        const char *text;
        int value;
        const char *rest;  // the string token after it, or null
    };
    // clang-format off
    const t_case cases[] = {
        {"%t5x",    50,   "x"},
        {"%t2.5x",  25,   "x"},
        {"%t.5x",   5,    "x"},
        {"%t12.x",  120,  "x"},
        {"%t1..5x", 15,   "x"},
        {"%t5.25",  52,   "5"},   // digits after the tenths are text
        {"%tx",     0,    "x"},
        {"%t.x",    0,    "x"},
        {"%t",      0,    nullptr},
        {"%t7000",  4464, nullptr},  // modulo 65536
        {"%t6553.6", 0,   nullptr},
        {"%t99999999999999999999x", 65526, "x"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const parse_run r = parse_text(c.text);
        ASSERT_TRUE(r.ok) << r.out;
        ASSERT_EQ(d.num_tokens, c.rest ? 2 : 1);
        EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_SUBLINE_TIMEOUT);
        EXPECT_EQ(d.tokens[0].value.i, c.value);
        // A time-out adds no refresh flag to its subline, unlike the %C condition, which sets
        // REFRESH_PER_TRACK.
        EXPECT_EQ(d.sublines[0].line_type, 0);
        if (c.rest) {
            EXPECT_EQ(string_at(1), c.rest);
        }
    }
}

}  // namespace
