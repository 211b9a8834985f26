// What each of the 25 programs must be, typed once from the two profile
// tables (displays; sizes and tag set) for every test that checks a figure
// that differs between profiles. The figures are written out, never derived
// the way the code derives them, so a slip in the code's rules shows up as a
// difference here. Unit tests read the row of the profile they are built for
// (this_profile.h); the end-to-end tests walk all of them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace facts {

enum class display_layout {
    rgb565,
    rgb565_swapped,
    grey2_vertical,
    grey2_horizontal,
    grey2_interleaved,
    mono_vertical,
};

struct display {
    int width, height, depth;  // depth 0: the profile has no such display
    display_layout layout;
};

struct profile_fact {
    int id;  // NN of tNN
    display main;
    display remote;
    int lines, sublines;
    int img_buf;      // bytes
    int text_buffer;  // bytes
    bool albumart;
    int bmp_names;  // file-name slots
    int tag_rows;   // the catch-all row included
    int token_kinds;
    // Rows added (+) or missing (-) against t01, as the table writes them.
    std::string_view rows_vs_t01;
    bool hold_text;  // WPS_TOKEN_MAIN_HOLD is described "mode hold"
};

namespace table_data {
using enum display_layout;
constexpr display none{0, 0, 0, mono_vertical};
constexpr int K32 = 32768, K64 = 65536, K512 = 524288, M1 = 1048576;

// clang-format off
inline constexpr std::array<profile_fact, 25> table{{
//   id  main display                        remote display                  lines  sub img_buf  text  art   bmp rows kinds rows vs t01                       hold
    { 1, {160, 128, 16, rgb565},             {128, 96, 2, grey2_interleaved},   52, 156,  46080, K512, true,  56, 105, 89, "reference",                       false},
    { 2, {176, 220, 16, rgb565},             none,                              90, 270,  87120, K512, true,  56, 105, 89, "same",                            false},
    { 3, {240, 320, 16, rgb565},             none,                             130, 390, 172800, K512, true,  56, 106, 89, "+bc",                             false},
    { 4, {220, 176, 16, rgb565},             {128, 64, 1, mono_vertical},       72, 216,  87120, K512, true,  56, 106, 89, "+bc",                             false},
    { 5, {132,  80, 16, rgb565},             none,                              34, 102,  23760, K512, true,  56, 105, 89, "same",                            false},
    { 6, {160, 128, 16, rgb565_swapped},     none,                              52, 156,  46080, K512, true,  56, 105, 89, "same",                            false},
    { 7, {220, 176, 16, rgb565_swapped},     none,                              72, 216,  87120, K512, true,  56, 106, 89, "+bc",                             false},
    { 8, {128, 128, 16, rgb565_swapped},     none,                              52, 156,  36864, K512, true,  56, 105, 89, "same",                            false},
    { 9, {320, 240, 16, rgb565},             none,                              98, 294, 172800, K512, true,  56, 106, 89, "+bc",                             false},
    {10, {176, 132, 16, rgb565_swapped},     none,                              54, 162,  52272, K512, true,  56, 104, 89, "-bp",                             false},
    {11, {160, 128,  2, grey2_vertical},     {128, 64, 1, mono_vertical},       52, 156,  10240, K512, true,  56, 106, 89, "+bc",                             false},
    {12, {160, 128,  2, grey2_vertical},     {128, 96, 2, grey2_interleaved},   52, 156,  10240, K512, true,  56, 105, 89, "same",                            false},
    {13, {138, 110,  2, grey2_horizontal},   none,                              46, 138,   7590, K512, true,  56, 106, 89, "+bc",                             false},
    {14, {160, 128,  2, grey2_horizontal},   none,                              52, 156,  10240, K512, true,  56, 104, 89, "-bp",                             false},
    {15, {128,  96,  2, grey2_interleaved},  none,                              40, 120,   6144, K512, true,  56, 105, 89, "same",                            false},
    {16, {160, 128,  2, grey2_horizontal},   none,                              52, 156,  10240, K512, true,  56, 106, 89, "+bc",                             false},
    {17, {320, 240, 16, rgb565},             none,                              98, 294, 172800, M1,   false, 56, 102, 87, "-bp, -Cl, -C",                    true},
    {18, {220, 176, 16, rgb565},             none,                              72, 216,  87120, K512, false, 56,  99, 84, "-bp, -rp, -rr, -ra, -Cl, -C",     false},
    {19, {128,  64, 16, rgb565},             none,                              26,  78,  18432, K32,  false, 56, 102, 87, "-bp, -Cl, -C",                    false},
    {20, {640, 480, 16, rgb565},             none,                             194, 582, 691200, M1,   false, 56, 102, 87, "-bp, -Cl, -C",                    true},
    {21, {128,  64,  1, mono_vertical},      none,                              26,  78,   3072, K32,  false, 55, 101, 87, "-bp, -Cl, -C, -X",                false},
    {22, {160, 128,  1, mono_vertical},      none,                              52, 156,   7680, K512, false, 55, 102, 87, "-Cl, -C, -X",                     false},
    {23, {128,  64,  1, mono_vertical},      none,                              26,  78,   3072, K64,  false, 55,  98, 84, "-bp, -rp, -rr, -ra, -Cl, -C, -X", false},
    {24, {112,  64,  1, mono_vertical},      none,                              26,  78,   2688, K32,  false, 55,  99, 85, "-bp, -rg, -xf, -Cl, -C, -X",      false},
    {25, {112,  64,  1, mono_vertical},      none,                              26,  78,   2688, K32,  false, 55, 100, 84, "+bc; -lh, -rg, -xf, -Cl, -C, -X", false},
}};
// clang-format on
}  // namespace table_data

inline constexpr const auto &table = table_data::table;

// The row of profile tNN.
constexpr const profile_fact &of(int n) { return table[static_cast<std::size_t>(n - 1)]; }

// +1 where the profile adds the row `name`, -1 where it lacks it, 0 where it
// is as on t01.
constexpr int row_change(const profile_fact &p, std::string_view name)
{
    std::string_view rest = p.rows_vs_t01;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(",; ");
        const std::string_view item = rest.substr(0, end);
        if (item.size() > 1 && (item[0] == '+' || item[0] == '-') && item.substr(1) == name)
            return item[0] == '+' ? 1 : -1;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}

// Whether the profile's tag table has the row `name`; "bc" is the one row
// that t01 lacks and others add.
constexpr bool has_row(const profile_fact &p, std::string_view name)
{
    const int change = row_change(p, name);
    return change > 0 || (change == 0 && name != "bc");
}

// Kinds that leave the enum with a row, by their t01 numbers: a profile
// without the row has none of them, and every later kind is numbered one
// lower per kind left out before it.
struct kinds_of_a_row {
    std::string_view row;
    unsigned first_t01, count;
};
inline constexpr kinds_of_a_row kinds_with_their_row[] = {
    {"rg", 15, 2},  // WPS_TOKEN_REPLAYGAIN, WPS_TOKEN_CROSSFADE
    {"rp", 41, 3},  // the three database kinds
    {"Cl", 59, 2},  // WPS_TOKEN_ALBUMART_DISPLAY, WPS_TOKEN_ALBUMART_FOUND
    {"lh", 87, 1},  // WPS_TOKEN_VLED_HDD
};
inline constexpr unsigned T01_KINDS = 89;

// The number on profile `p` of the kind numbered `t01` on t01, for a kind
// that `p` has.
constexpr unsigned renumbered(const profile_fact &p, unsigned t01)
{
    unsigned n = t01;
    for (const kinds_of_a_row &k : kinds_with_their_row)
        if (!has_row(p, k.row) && k.first_t01 < t01)
            n -= k.count;
    return n;
}

// The table checks itself: rows in order, and the row and kind counts agree
// with the rows it lists as added or missing.
constexpr bool table_is_consistent()
{
    constexpr int T01_ROWS = 105;
    int id = 1;
    for (const profile_fact &p : table) {
        if (p.id != id++)
            return false;
        int rows = T01_ROWS;
        for (std::string_view rest = p.rows_vs_t01; !rest.empty();) {
            const std::size_t end = rest.find_first_of(",; ");
            const std::string_view item = rest.substr(0, end);
            rows += item.starts_with('+') ? 1 : item.starts_with('-') ? -1 : 0;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        unsigned kinds = T01_KINDS;
        for (const kinds_of_a_row &k : kinds_with_their_row)
            kinds -= has_row(p, k.row) ? 0 : k.count;
        if (rows != p.tag_rows || kinds != static_cast<unsigned>(p.token_kinds) ||
            p.albumart != has_row(p, "Cl") || p.albumart != has_row(p, "C"))
            return false;
    }
    return true;
}
static_assert(table.size() == 25 && table_is_consistent(),
              "a profile row's counts disagree with the rows it adds or lacks");

}  // namespace facts
