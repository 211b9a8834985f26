// BMP reader: decodes a BMP file into the main display's layout or one-bit
// mono, within the display's width and the caller's buffer.
#pragma once

#include "lcd.h"

// Opens `filename`, decodes it with read_bmp_fd and closes it again. A failed
// open gives its result times 10 minus 1 (-11 for -1).
int read_bmp_file(const char *filename, struct bitmap *bm, int maxsize, int format);

// Decodes the BMP file that `fd` stands at the start of into bm->data,
// writing at most `maxsize` bytes there, and fills in bm's width, height and
// (on displays deeper than one bit) the resolved format. FORMAT_ANY becomes
// FORMAT_MONO for a one-bit source and FORMAT_NATIVE for any other; a one-bit
// display stores every image as mono. The result is the byte count of the
// converted image, or the first failure found:
//   n * 10 - 2  the header read failed with n
//   -3          fewer than 54 header bytes
//   -4          width below 0 or above the display's width
//   -6          the converted image would exceed maxsize, or a height of
//               -2147483648
//   -7          the palette or the masks are cut short
//   -8          a depth and compression that the reader does not decode
//   -9          a stored row is cut short, or the rows cannot be reached
// The rows are taken from the header's off_bits. A descriptor that cannot
// seek, such as a pipe, reads on to an off_bits ahead of the bytes read so
// far and cannot reach one behind them. The descriptor is left open,
// wherever reading stopped.
int read_bmp_fd(int fd, struct bitmap *bm, int maxsize, int format);
