// Theme parser and loader: the public side of the parser module.
#pragma once

#include "gwps.h"

// The status bar above the default viewport, in pixels.
inline constexpr int STATUSBAR_HEIGHT = 8;

// Bitmap file-name slots, filled by the parse and loaded in slot order: one
// per image, one per progress bar, then the backdrop's where the profile has
// a backdrop.
inline constexpr int PROGRESSBAR_SLOT = MAX_IMAGES;  // first of the bar slots
inline constexpr int BACKDROP_SLOT = PROGRESSBAR_SLOT + MAX_PROGRESSBARS;
constexpr int bmp_name_slots_of(const target_profile &p)
{
    return BACKDROP_SLOT + (has_backdrop_of(p) ? 1 : 0);
}
inline constexpr int BMP_NAME_SLOTS = bmp_name_slots_of(profile);

namespace profile_data {
// The %X row is the only way to declare a backdrop, so a profile has the row
// exactly when it has the backdrop's slot.
constexpr bool backdrop_row_matches_slot()
{
    for (const auto &p : table)
        if (p.row_X != (bmp_name_slots_of(p) > BACKDROP_SLOT))
            return false;
    return true;
}
static_assert(backdrop_row_matches_slot(), "a profile's %X row disagrees with its backdrop slot");
}  // namespace profile_data

// Reads an open theme file into `buffer` the way a load does: line by line
// through read_line, each line followed by '\n' while room is left, at most
// buffersize - 1 characters and a NUL. Returns the characters stored.
int wps_read_text(int fd, char *buffer, int buffersize);

// Read-only view of one bitmap file-name slot after a parse, for tests; null
// for an empty slot or one outside the table.
const char *wps_bmp_name(int slot);
