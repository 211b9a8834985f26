// Text helpers of the theme code: typed argument lists, RRGGBB colours, time
// formatting and opening a file past a UTF-8 byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

#include "profiles.h"

// Format letters that this build's argument lists accept: "c" (an RRGGBB
// colour) where the main display is 16-bit colour, "g" (a 2-bit grey) where
// any display of the profile is 2-bit; "s" and "d" everywhere.
inline constexpr bool PARSE_LIST_HAS_COLOUR = LCD_DEPTH == 16;
inline constexpr bool PARSE_LIST_HAS_GREY =
    LCD_DEPTH == 2 || (profile.has_remote && profile.remote.depth == 2);

// Reads the fields of `str`, separated by `sep`, one per letter of `fmt`, into
// the destinations that follow (const char ** for "s", int * for the others).
// A "-" field is a default when `set_vals` is given; bit i of *set_vals tells
// whether field i was given. Returns the position after the last field, or
// null when the list does not parse.
const char *parse_list(const char *fmt, std::uint32_t *set_vals, char sep, const char *str, ...);

// Packs six hex digits RRGGBB into the main display's 16-bit layout. Only the
// colour builds call it; 0 on success, -1 (and *color untouched) otherwise.
int hex_to_rgb(const char *hex, int *color);

void format_time(char *buf, int buf_size, std::int32_t t);

// Opens a theme past its UTF-8 byte-order mark. On a descriptor that cannot
// seek (a pipe, a terminal) the bytes read while looking for the mark are held
// back and handed out first by read_utf8.
int open_utf8(const char *pathname, int flags);

// read(2) on a descriptor from open_utf8, the held-back bytes first.
ssize_t read_utf8(int fd, void *buf, std::size_t count);
