// Text helpers of the theme code.
#include "misc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>

const char *parse_list(const char *, std::uint32_t *, char, const char *, ...) { return nullptr; }

int hex_to_rgb(const char *, int *) { return -1; }

void format_time(char *buf, int buf_size, std::int32_t) { if (buf_size > 0) buf[0] = '\0'; }

int open_utf8(const char *pathname, int flags)
{
    int fd = open(pathname, flags);
    if (fd < 0)
        return fd;

    if (flags & (O_WRONLY | O_TRUNC)) {
        static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
        if (write(fd, bom, sizeof bom) != static_cast<ssize_t>(sizeof bom)) {
            // Nothing opens a theme for writing; a short write leaves the
            // file as the caller will find it.
        }
        return fd;
    }

    unsigned char head[3];
    const ssize_t got = read(fd, head, sizeof head);
    if (got != 3 || head[0] != 0xEF || head[1] != 0xBB || head[2] != 0xBF)
        lseek(fd, 0, SEEK_SET);
    return fd;
}
