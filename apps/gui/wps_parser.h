// Theme parser and loader: the public side of the parser module.
#pragma once

#include "gwps.h"

// The status bar above the default viewport, in pixels.
inline constexpr int STATUSBAR_HEIGHT = 8;

// Reads an open theme file into `buffer` the way a load does: line by line
// through read_line, each line followed by '\n' while room is left, at most
// buffersize - 1 characters and a NUL. Returns the characters stored.
int wps_read_text(int fd, char *buffer, int buffersize);

// Read-only view of one bitmap file-name slot after a parse, for tests; null
// for an empty slot or one outside the table.
const char *wps_bmp_name(int slot);
