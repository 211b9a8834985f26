// Theme parser and loader: the public side of the parser module.
#pragma once

#include "gwps.h"

// The status bar above the default viewport, in pixels.
inline constexpr int STATUSBAR_HEIGHT = 8;

// Read-only view of one bitmap file-name slot after a parse, for tests; null
// for an empty slot or one outside the table.
const char *wps_bmp_name(int slot);
