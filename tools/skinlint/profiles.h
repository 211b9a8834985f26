// The 25 target profiles, one record each. A deliverable is the same sources
// compiled with SKINLINT_PROFILE=N; everything per profile is read from
// `profile` below, and every derived figure is computed, not typed twice.
#pragma once

#include <array>
#include <cstddef>

#ifndef SKINLINT_PROFILE
#error "SKINLINT_PROFILE must name the target profile (1 to 25)"
#endif

enum pixel_layout {
    LAYOUT_RGB565,
    LAYOUT_RGB565_SWAPPED,
    LAYOUT_GREY2_VERTICAL,
    LAYOUT_GREY2_HORIZONTAL,
    LAYOUT_GREY2_INTERLEAVED,
    LAYOUT_MONO_VERTICAL,
};

struct display_spec {
    int width;
    int height;
    int depth;
    pixel_layout layout;
};

struct target_profile {
    int id;
    display_spec main;
    bool has_remote;
    display_spec remote;
    int text_buffer;
    // Tag rows that come and go without a change of token kinds.
    bool row_bc, row_bp, row_X;
    // Rows that go together with their token kinds.
    bool albumart;   // Cl, C; ALBUMART_DISPLAY, ALBUMART_FOUND
    bool database;   // rp, rr, ra; DATABASE_*
    bool rg_xf;      // rg, xf; REPLAYGAIN, CROSSFADE
    bool vled;       // lh; VLED_HDD
    bool hold_text;  // MAIN_HOLD is described "mode hold"
    // Check figures from the profile tables; static_asserts below compare
    // them with what the rules derive.
    int check_lines, check_sublines, check_img_buf, check_rows, check_kinds;
};

namespace profile_data {

constexpr display_spec none{0, 0, 0, LAYOUT_MONO_VERTICAL};
constexpr display_spec rgb(int w, int h) { return {w, h, 16, LAYOUT_RGB565}; }
constexpr display_spec rgbs(int w, int h) { return {w, h, 16, LAYOUT_RGB565_SWAPPED}; }
constexpr display_spec gv(int w, int h) { return {w, h, 2, LAYOUT_GREY2_VERTICAL}; }
constexpr display_spec gh(int w, int h) { return {w, h, 2, LAYOUT_GREY2_HORIZONTAL}; }
constexpr display_spec gi(int w, int h) { return {w, h, 2, LAYOUT_GREY2_INTERLEAVED}; }
constexpr display_spec mono(int w, int h) { return {w, h, 1, LAYOUT_MONO_VERTICAL}; }

constexpr int K512 = 524288, M1 = 1048576, K64 = 65536, K32 = 32768;

// clang-format off
//  id  main            remote?  remote         text  bc     bp     X      art    db     rg/xf  lh     hold   lines sub  img_buf rows kinds
constexpr std::array<target_profile, 25> table{{
    { 1, rgb(160, 128),  true,  gi(128, 96),   K512, false, true,  true,  true,  true,  true,  true,  false,  52, 156,  46080, 105, 89},
    { 2, rgb(176, 220),  false, none,          K512, false, true,  true,  true,  true,  true,  true,  false,  90, 270,  87120, 105, 89},
    { 3, rgb(240, 320),  false, none,          K512, true,  true,  true,  true,  true,  true,  true,  false, 130, 390, 172800, 106, 89},
    { 4, rgb(220, 176),  true,  mono(128, 64), K512, true,  true,  true,  true,  true,  true,  true,  false,  72, 216,  87120, 106, 89},
    { 5, rgb(132, 80),   false, none,          K512, false, true,  true,  true,  true,  true,  true,  false,  34, 102,  23760, 105, 89},
    { 6, rgbs(160, 128), false, none,          K512, false, true,  true,  true,  true,  true,  true,  false,  52, 156,  46080, 105, 89},
    { 7, rgbs(220, 176), false, none,          K512, true,  true,  true,  true,  true,  true,  true,  false,  72, 216,  87120, 106, 89},
    { 8, rgbs(128, 128), false, none,          K512, false, true,  true,  true,  true,  true,  true,  false,  52, 156,  36864, 105, 89},
    { 9, rgb(320, 240),  false, none,          K512, true,  true,  true,  true,  true,  true,  true,  false,  98, 294, 172800, 106, 89},
    {10, rgbs(176, 132), false, none,          K512, false, false, true,  true,  true,  true,  true,  false,  54, 162,  52272, 104, 89},
    {11, gv(160, 128),   true,  mono(128, 64), K512, true,  true,  true,  true,  true,  true,  true,  false,  52, 156,  10240, 106, 89},
    {12, gv(160, 128),   true,  gi(128, 96),   K512, false, true,  true,  true,  true,  true,  true,  false,  52, 156,  10240, 105, 89},
    {13, gh(138, 110),   false, none,          K512, true,  true,  true,  true,  true,  true,  true,  false,  46, 138,   7590, 106, 89},
    {14, gh(160, 128),   false, none,          K512, false, false, true,  true,  true,  true,  true,  false,  52, 156,  10240, 104, 89},
    {15, gi(128, 96),    false, none,          K512, false, true,  true,  true,  true,  true,  true,  false,  40, 120,   6144, 105, 89},
    {16, gh(160, 128),   false, none,          K512, true,  true,  true,  true,  true,  true,  true,  false,  52, 156,  10240, 106, 89},
    {17, rgb(320, 240),  false, none,          M1,   false, false, true,  false, true,  true,  true,  true,   98, 294, 172800, 102, 87},
    {18, rgb(220, 176),  false, none,          K512, false, false, true,  false, false, true,  true,  false,  72, 216,  87120,  99, 84},
    {19, rgb(128, 64),   false, none,          K32,  false, false, true,  false, true,  true,  true,  false,  26,  78,  18432, 102, 87},
    {20, rgb(640, 480),  false, none,          M1,   false, false, true,  false, true,  true,  true,  true,  194, 582, 691200, 102, 87},
    {21, mono(128, 64),  false, none,          K32,  false, false, false, false, true,  true,  true,  false,  26,  78,   3072, 101, 87},
    {22, mono(160, 128), false, none,          K512, false, true,  false, false, true,  true,  true,  false,  52, 156,   7680, 102, 87},
    {23, mono(128, 64),  false, none,          K64,  false, false, false, false, false, true,  true,  false,  26,  78,   3072,  98, 84},
    {24, mono(112, 64),  false, none,          K32,  false, false, false, false, true,  false, true,  false,  26,  78,   2688,  99, 85},
    {25, mono(112, 64),  false, none,          K32,  true,  true,  false, false, true,  false, false, false,  26,  78,   2688, 100, 84},
}};
// clang-format on

static_assert(SKINLINT_PROFILE >= 1 && SKINLINT_PROFILE <= 25, "no such target profile");

}  // namespace profile_data

inline constexpr const target_profile &profile = profile_data::table[SKINLINT_PROFILE - 1];

// Figures derived from the main display by the rules that hold in every profile.
constexpr int max_lines_of(const target_profile &p) { return 2 * (p.main.height / 5 + 1); }
constexpr int max_sublines_of(const target_profile &p) { return 3 * max_lines_of(p); }
constexpr int img_buf_size_of(const target_profile &p)
{
    return p.main.width * p.main.height * (p.main.depth + 2) / 8;
}
// A backdrop exists only behind a display deeper than one bit. Its bitmap
// name slot and the backdrop step of the bitmap load derive from this; the
// table's row_X column must agree (asserted where the slots are laid out).
constexpr bool has_backdrop_of(const target_profile &p) { return p.main.depth > 1; }

inline constexpr int LCD_WIDTH = profile.main.width;
inline constexpr int LCD_HEIGHT = profile.main.height;
inline constexpr int LCD_DEPTH = profile.main.depth;
inline constexpr pixel_layout LCD_PIXEL_LAYOUT = profile.main.layout;
inline constexpr int MAX_LINES = max_lines_of(profile);
inline constexpr int MAX_SUBLINES = max_sublines_of(profile);
inline constexpr int IMG_BUFSIZE = img_buf_size_of(profile);
inline constexpr bool HAS_BACKDROP = has_backdrop_of(profile);

namespace profile_data {
constexpr bool derived_figures_match()
{
    for (const auto &p : table) {
        if (max_lines_of(p) != p.check_lines || max_sublines_of(p) != p.check_sublines ||
            img_buf_size_of(p) != p.check_img_buf ||
            p.main.width * p.main.height * (p.main.depth + 2) % 8 != 0)
            return false;
    }
    return true;
}
static_assert(derived_figures_match(), "a profile's lines, sublines or img_buf disagree with its table row");
}  // namespace profile_data
