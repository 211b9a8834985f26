// Display rectangle and decoded bitmap records of the main display.
#pragma once

#include "profiles.h"

// Colour members exist in every build; the code writes them only on the
// depths whose display has them, so builds without them never touch them.
struct viewport {
    int x;
    int y;
    int width;
    int height;
    int font;
    int drawmode;
    unsigned fg_pattern;   // depth 2 and 16
    unsigned bg_pattern;   // depth 2 and 16
    unsigned lss_pattern;  // depth 16, never set
    unsigned lse_pattern;  // depth 16, never set
    unsigned lst_pattern;  // depth 16, never set
};

enum bitmap_format {
    FORMAT_MONO = 0,
    FORMAT_NATIVE = 1,
    FORMAT_ANY = 2,
};

struct bitmap {
    int width;
    int height;
    int format;                // depth 2 and 16: the resolved bitmap_format
    unsigned char *maskdata;   // depth 2 and 16: never set
    unsigned char *data;
};

// Draw modes used by the theme code.
inline constexpr int DRMODE_SOLID = 3;
inline constexpr int DRMODE_SOLID_INVERSE = 7;
