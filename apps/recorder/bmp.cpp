// BMP reader.
#include "bmp.h"

#include <fcntl.h>
#include <unistd.h>

int read_bmp_fd(int, struct bitmap *, int, int) { return -3; }

int read_bmp_file(const char *filename, struct bitmap *bm, int maxsize, int format)
{
    int fd = open(filename, O_RDONLY);
    if (fd < 0)
        return fd * 10 - 1;
    int ret = read_bmp_fd(fd, bm, maxsize, format);
    close(fd);
    return ret;
}
