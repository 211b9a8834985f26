// Text helpers of the theme code: typed argument lists, RRGGBB colours, time
// formatting and opening a file past a UTF-8 byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>

#include "profiles.h"

const char *parse_list(const char *fmt, std::uint32_t *set_vals, char sep, const char *str, ...);

// Only the builds whose main display is 16-bit colour pack RRGGBB colours.
int hex_to_rgb(const char *hex, int *color);

void format_time(char *buf, int buf_size, std::int32_t t);

int open_utf8(const char *pathname, int flags);
