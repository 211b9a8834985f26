// The text helpers: typed argument lists, RRGGBB colours and time strings.
// Every text is copied into a heap block of exactly its length plus the NUL,
// so a read past the end of the text is caught by the address sanitizer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "misc.h"
#include "this_profile.h"

namespace {

constexpr int UNSET = -12345;
constexpr long NO_END = -1;  // parse_list returned null
constexpr bool SWAPPED = this_profile.main.layout == facts::display_layout::rgb565_swapped;

struct heap_text {
    std::unique_ptr<char[]> buf;
    explicit heap_text(const std::string &s) : buf(new char[s.size() + 1])
    {
        std::memcpy(buf.get(), s.data(), s.size());
        buf[s.size()] = '\0';
    }
    const char *get() const { return buf.get(); }
    long offset(const char *p) const { return p ? static_cast<long>(p - buf.get()) : NO_END; }
};

// A format of "d", "c" and "g" letters only: every destination is an int.
struct int_list_case {
    const char *fmt;
    const char *text;
    bool mask;
    long end;  // offset of the returned position, or NO_END
    int v0, v1;
    std::uint32_t set;
};

struct int_list_result {
    long end;
    int v[7];
    std::uint32_t set;
};

int_list_result run_int_list(const char *fmt, const std::string &text, bool mask)
{
    heap_text t(text);
    int_list_result r{};
    for (int &v : r.v)
        v = UNSET;
    r.set = 0xdeadbeef;
    const char *end = parse_list(fmt, mask ? &r.set : nullptr, '|', t.get(), &r.v[0], &r.v[1],
                                 &r.v[2], &r.v[3], &r.v[4], &r.v[5], &r.v[6]);
    r.end = t.offset(end);
    return r;
}

// Runs a table of cases; the set mask is compared where one is given.
template <std::size_t N>
void expect_int_lists(const int_list_case (&cases)[N])
{
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fmt) + " on '" + c.text + "'");
        const int_list_result r = run_int_list(c.fmt, c.text, c.mask);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.v[0], c.v0);
        EXPECT_EQ(r.v[1], c.v1);
        if (c.mask) {
            EXPECT_EQ(r.set, c.set);
        }
    }
}

TEST(ParseList, DecimalFields)
{
    // clang-format off
    const int_list_case cases[] = {
        // fmt   text       mask   end     v0     v1     set
        {"dd", "12|34",     true,  5,      12,    34,    0x3},
        {"dd", "12|34|x",   true,  5,      12,    34,    0x3},  // the second '|' is not consumed
        {"dd", "12|34",     false, 5,      12,    34,    0},
        {"dd", "12",        true,  NO_END, 12,    UNSET, 0x1},  // too few fields, also at the NUL
        {"dd", "12|",       true,  NO_END, 12,    UNSET, 0x1},  // empty second field
        {"dd", "|5",        true,  NO_END, UNSET, UNSET, 0},    // empty first field
        {"dd", "",          true,  NO_END, UNSET, UNSET, 0},
        {"dd", "-|5",       true,  3,      UNSET, 5,     0x2},
        {"dd", "-|5",       false, NO_END, UNSET, UNSET, 0},    // no default without a mask
        {"dd", "-7|5",      true,  4,      UNSET, 5,     0x2},
        {"dd", "-abc|5",    true,  6,      UNSET, 5,     0x2},
        {"dd", "5|-",       true,  3,      5,     UNSET, 0x1},  // a default at the end of the text
        {"dd", "1a|2",      true,  NO_END, 1,     UNSET, 0x1},  // 'a' stands where '|' must
        {"dd", "+1|2",      true,  NO_END, UNSET, UNSET, 0},
        {"dd", " 1|2",      true,  NO_END, UNSET, UNSET, 0},
        {"d",  "007x",      true,  3,      7,     UNSET, 0x1},  // what follows is the caller's
        {"d",  "2147483646", true, 10,     INT_MAX - 1, UNSET, 0x1},  // one short of the bound
        {"d",  "2147483647", true, 10,     INT_MAX, UNSET, 0x1},
        // Beyond the int range the value saturates, so it fails every bound.
        {"d",  "2147483648", true, 10,     INT_MAX, UNSET, 0x1},
        {"d",  "99999999999999999999", true, 20, INT_MAX, UNSET, 0x1},
        {"",   "abc",       true,  0,      UNSET, UNSET, 0},
        {"dz", "1|2",       true,  NO_END, 1,     UNSET, 0x1},  // a letter no build knows
        {"ddddd", "0|0|-|-|-", true, 9,    0,     0,     0x3},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fmt) + " on '" + c.text + "'" + (c.mask ? " with mask" : ""));
        const int_list_result r = run_int_list(c.fmt, c.text, c.mask);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.v[0], c.v0);
        EXPECT_EQ(r.v[1], c.v1);
        // Without a mask nothing is written to it.
        EXPECT_EQ(r.set, c.mask ? c.set : 0xdeadbeefu);
    }
}

TEST(ParseList, ColourFieldsOnColourBuilds)
{
    const int_list_result plain = run_int_list("c", "FF0000", true);
    if constexpr (!PARSE_LIST_HAS_COLOUR) {
        EXPECT_EQ(plain.end, NO_END);  // the letter is unknown here, whatever the text
        EXPECT_EQ(run_int_list("c", "-", true).end, NO_END);
        EXPECT_EQ(run_int_list("dddddcc", "0|0|-|-|-|-|-", true).end, NO_END);
        return;
    }
    const int red = SWAPPED ? 0x00F8 : 0xF800;
    EXPECT_EQ(plain.end, 6);
    EXPECT_EQ(plain.v[0], red);
    EXPECT_EQ(plain.set, 0x1u);
    EXPECT_EQ(run_int_list("c", "ff0000", false).v[0], red);

    // clang-format off
    const int_list_case cases[] = {
        {"c", "FF00G0",   true,  NO_END, UNSET, UNSET, 0},  // not a default: no leading "-"
        {"c", "FF00G0",   false, NO_END, UNSET, UNSET, 0},
        {"c", "FFFFF",    true,  NO_END, UNSET, UNSET, 0},  // fails at the NUL
        {"c", "",         true,  NO_END, UNSET, UNSET, 0},
        {"c", "FFFFFF0|", true,  6,      0xFFFF, UNSET, 0x1},  // the 7th digit is left
        {"cd", "FFFFFF0|1", true, NO_END, 0xFFFF, UNSET, 0x1},
        {"c", "-",        true,  1,      UNSET, UNSET, 0},
        {"c", "-FFFFFF|", true,  7,      UNSET, UNSET, 0},
        {"dddddcc", "0|0|-|-|-|-|-", true, 13, 0, 0, 0x03},
    };
    // clang-format on
    expect_int_lists(cases);

    const int_list_result all = run_int_list("dddddcc", "1|2|3|4|0|123456|00FF00", true);
    EXPECT_EQ(all.end, 23);
    EXPECT_EQ(all.set, 0x7Fu);
    EXPECT_EQ(all.v[4], 0);
    EXPECT_EQ(all.v[5], SWAPPED ? 0xAA11 : 0x11AA);
    EXPECT_EQ(all.v[6], SWAPPED ? 0xE007 : 0x07E0);
}

TEST(ParseList, GreyFieldsWhereADisplayIsTwoBit)
{
    // A 2-bit remote record counts too, beside a colour main display.
    EXPECT_EQ(PARSE_LIST_HAS_GREY, this_profile.main.depth == 2 || this_profile.remote.depth == 2);
    if constexpr (!PARSE_LIST_HAS_GREY) {
        EXPECT_EQ(run_int_list("g", "3", true).end, NO_END);
        EXPECT_EQ(run_int_list("g", "-", true).end, NO_END);
        return;
    }
    // clang-format off
    const int_list_case cases[] = {
        {"g",  "3",    true,  1,      3,     UNSET, 0x1},
        {"g",  "0",    false, 1,      0,     UNSET, 0},
        {"g",  "4",    true,  NO_END, UNSET, UNSET, 0},
        {"g",  "",     true,  NO_END, UNSET, UNSET, 0},
        {"g",  "-",    true,  1,      UNSET, UNSET, 0},
        {"g",  "-",    false, NO_END, UNSET, UNSET, 0},
        {"gg", "12|3", true,  NO_END, 1,     UNSET, 0x1},  // one digit only
        {"dddddgg", "0|0|-|-|-|1|-", true, 13, 0, 0, 0x23},
    };
    // clang-format on
    expect_int_lists(cases);
}

TEST(ParseList, LetterSetFollowsTheDisplays)
{
    EXPECT_EQ(PARSE_LIST_HAS_COLOUR, this_profile.main.depth == 16);
    // The depth-1 builds read the viewport's five fields and nothing else.
    const int_list_result r = run_int_list("ddddd", "0|0|50|20|2|FF0000|", true);
    EXPECT_EQ(r.end, 11);
    EXPECT_EQ(r.set, 0x1Fu);
    EXPECT_EQ(r.v[4], 2);
}

TEST(ParseList, TextFields)
{
    struct s_case {
        const char *text;
        long field;  // offset the destination points at
        long end;
        std::uint32_t set;
    };
    // clang-format off
    const s_case cases[] = {
        {"-",          0, 1, 0x0},  // a default, pointer still set
        {"-x.bmp|",    0, 6, 0x0},
        {"ab.bmp|x",   0, 6, 0x1},
        {"ab.bmp",     0, 6, 0x1},  // runs to the NUL
        {"a|",         0, 1, 0x1},  // one character names a file
        {"a",          0, 1, 0x1},
        {"|x",         0, 0, 0x0},  // an empty field names nothing
        {"",           0, 0, 0x0},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        heap_text t(c.text);
        const char *field = nullptr;
        std::uint32_t set = 0xdeadbeef;
        const char *end = parse_list("s", &set, '|', t.get(), &field);
        EXPECT_EQ(t.offset(end), c.end);
        EXPECT_EQ(t.offset(field), c.field);
        EXPECT_EQ(set, c.set);
    }
}

TEST(ParseList, MixedFieldsOfTheImageAndBarTags)
{
    {
        heap_text t("a|one.bmp|2|3|");
        const char *id = nullptr, *file = nullptr;
        int x = UNSET, y = UNSET;
        const char *end = parse_list("ssdd", nullptr, '|', t.get(), &id, &file, &x, &y);
        EXPECT_EQ(t.offset(end), 13);
        EXPECT_EQ(t.offset(id), 0);
        EXPECT_EQ(t.offset(file), 2);
        EXPECT_EQ(x, 2);
        EXPECT_EQ(y, 3);
    }
    {
        // Empty id and file fields are accepted; a "-" number is not.
        heap_text t("||2|3|");
        const char *id = nullptr, *file = nullptr;
        int x = UNSET, y = UNSET;
        EXPECT_EQ(t.offset(parse_list("ssdd", nullptr, '|', t.get(), &id, &file, &x, &y)), 5);
        heap_text u("a|b|-|3|");
        EXPECT_EQ(parse_list("ssdd", nullptr, '|', u.get(), &id, &file, &x, &y), nullptr);
    }
    {
        heap_text t("bar.bmp|-|-|100|-|");
        const char *file = nullptr;
        int x = UNSET, y = UNSET, w = UNSET, h = UNSET;
        std::uint32_t set = 0;
        const char *end = parse_list("sdddd", &set, '|', t.get(), &file, &x, &y, &w, &h);
        EXPECT_EQ(t.offset(end), 17);
        EXPECT_EQ(set, 0x09u);
        EXPECT_EQ(x, UNSET);
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, UNSET);
    }
}

TEST(HexToRgb, PacksInTheMainDisplayLayout)
{
    if constexpr (!PARSE_LIST_HAS_COLOUR) {
        GTEST_SKIP() << "no colour main display";
    } else {
        struct colour_case {
            const char *hex;
            int rgb565, swapped;
        };
        // clang-format off
        const colour_case cases[] = {
            {"FFFFFF", 0xFFFF, 0xFFFF}, {"FF0000", 0xF800, 0x00F8}, {"00FF00", 0x07E0, 0xE007},
            {"0000FF", 0x001F, 0x1F00}, {"123456", 0x11AA, 0xAA11}, {"000000", 0x0000, 0x0000},
            {"abcdef", 0xAE7D, 0x7DAE}, {"ABCDEF", 0xAE7D, 0x7DAE}, {"070307", 0x0000, 0x0000},
            {"080408", 0x0821, 0x2108},
        };
        // clang-format on
        EXPECT_EQ(LCD_PIXEL_LAYOUT == LAYOUT_RGB565_SWAPPED, SWAPPED);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.hex);
            heap_text t(c.hex);
            int colour = UNSET;
            EXPECT_EQ(hex_to_rgb(t.get(), &colour), 0);
            EXPECT_EQ(colour, SWAPPED ? c.swapped : c.rgb565);
        }
    }
}

TEST(HexToRgb, RefusesAndLeavesTheColourUnwritten)
{
    if constexpr (!PARSE_LIST_HAS_COLOUR) {
        GTEST_SKIP() << "no colour main display";
    } else {
        for (const char *bad : {"", "F", "FFFFF", "GFFFFF", "FFFFFG", "FF FF00", "-12345", "0x1234"}) {
            SCOPED_TRACE(bad);
            heap_text t(bad);
            int colour = UNSET;
            EXPECT_EQ(hex_to_rgb(t.get(), &colour), -1);
            EXPECT_EQ(colour, UNSET);
        }
        // Characters after the sixth are not looked at.
        heap_text t("FFFFFFZ");
        int colour = UNSET;
        EXPECT_EQ(hex_to_rgb(t.get(), &colour), 0);
        EXPECT_EQ(colour, 0xFFFF);
    }
}

TEST(FormatTime, MinutesThenHours)
{
    struct time_case {
        std::int32_t ms;
        const char *text;
    };
    // clang-format off
    const time_case cases[] = {
        {0, "0:00"}, {999, "0:00"}, {59999, "0:59"}, {60000, "1:00"}, {3599999, "59:59"},
        {3600000, "1:00:00"}, {3661000, "1:01:01"}, {INT32_MAX, "596:31:23"},
    };
    // clang-format on
    for (const auto &c : cases) {
        char buf[32];
        std::memset(buf, 'x', sizeof buf);
        format_time(buf, sizeof buf, c.ms);
        EXPECT_STREQ(buf, c.text) << c.ms;
    }
}

TEST(FormatTime, CutsToTheBuffer)
{
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    format_time(buf, 4, 3599999);
    EXPECT_STREQ(buf, "59:");
    EXPECT_EQ(buf[4], 'x');

    std::memset(buf, 'x', sizeof buf);
    format_time(buf, 1, 3600000);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'x');

    format_time(buf, 0, 0);  // nothing written at all
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'x');
}

}  // namespace
