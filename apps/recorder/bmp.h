// BMP reader: decodes a BMP file into the main display's layout or one-bit
// mono, within the display's width and the caller's buffer.
#pragma once

#include "lcd.h"

int read_bmp_file(const char *filename, struct bitmap *bm, int maxsize, int format);
int read_bmp_fd(int fd, struct bitmap *bm, int maxsize, int format);
