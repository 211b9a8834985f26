// Text helpers of the theme code.
#include "misc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <climits>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Value of one hex digit; the caller has already checked it.
int hex2dec(char c)
{
    if (is_digit(c))
        return c - '0';
    return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

// The position of the next separator, or of the text's NUL.
const char *skip_field(const char *p, char sep)
{
    while (*p != '\0' && *p != sep)
        p++;
    return p;
}

// A run of decimal digits. A number beyond the int range saturates at
// INT_MAX, so it stays too large for every bound it is tested against.
const char *read_decimal(const char *p, int *value)
{
    int v = 0;
    for (; is_digit(*p); p++) {
        const int digit = *p - '0';
        v = v > (INT_MAX - digit) / 10 ? INT_MAX : v * 10 + digit;
    }
    *value = v;
    return p;
}

}  // namespace

const char *parse_list(const char *fmt, std::uint32_t *set_vals, char sep, const char *str, ...)
{
    va_list ap;
    va_start(ap, str);
    const char *p = str;
    if (set_vals)
        *set_vals = 0;

    for (int i = 0; fmt[i] != '\0' && p; i++) {
        // The first field has no separator before it.
        if (i > 0) {
            if (*p != sep) {
                p = nullptr;
                break;
            }
            p++;
        }

        bool given = false;
        bool want_default = false;
        switch (fmt[i]) {
        case 's': {
            *va_arg(ap, const char **) = p;
            const char *start = p;
            p = skip_field(p, sep);
            // An empty field names nothing; any other counts unless it asks
            // for the default with "-".
            given = p != start && *start != '-';
            break;
        }
        case 'd': {
            int *dest = va_arg(ap, int *);
            if (is_digit(*p)) {
                p = read_decimal(p, dest);
                given = true;
            } else {
                want_default = true;
            }
            break;
        }
        case 'c': {
            int *dest = va_arg(ap, int *);
            if constexpr (PARSE_LIST_HAS_COLOUR) {
                if (hex_to_rgb(p, dest) == 0) {
                    p += 6;
                    given = true;
                } else {
                    want_default = true;
                }
            } else {
                (void)dest;
                p = nullptr;
            }
            break;
        }
        case 'g': {
            int *dest = va_arg(ap, int *);
            if constexpr (PARSE_LIST_HAS_GREY) {
                if (*p >= '0' && *p <= '3') {
                    *dest = *p - '0';
                    p++;
                    given = true;
                } else {
                    want_default = true;
                }
            } else {
                (void)dest;
                p = nullptr;
            }
            break;
        }
        default:
            p = nullptr;
            break;
        }

        if (want_default) {
            // Whatever follows the "-" inside the field goes with it.
            if (set_vals && *p == '-')
                p = skip_field(p, sep);
            else
                p = nullptr;
        }
        if (p && given && set_vals)
            *set_vals |= std::uint32_t{1} << i;
    }

    va_end(ap);
    return p;
}

int hex_to_rgb(const char *hex, int *color)
{
    // Stop at the first character that is no hex digit, so a short text
    // fails at its NUL and is not read beyond it.
    for (int i = 0; i < 6; i++)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i])))
            return -1;

    const unsigned red = static_cast<unsigned>(16 * hex2dec(hex[0]) + hex2dec(hex[1]));
    const unsigned green = static_cast<unsigned>(16 * hex2dec(hex[2]) + hex2dec(hex[3]));
    const unsigned blue = static_cast<unsigned>(16 * hex2dec(hex[4]) + hex2dec(hex[5]));

    unsigned packed;
    if constexpr (LCD_PIXEL_LAYOUT == LAYOUT_RGB565_SWAPPED)
        packed = (red & 0xF8) | (green >> 5) | (green & 0x1C) << 11 | (blue >> 3) << 8;
    else
        packed = (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
    *color = static_cast<int>(packed);
    return 0;
}

void format_time(char *buf, int buf_size, std::int32_t t)
{
    if (buf_size <= 0)
        return;
    const std::size_t size = static_cast<std::size_t>(buf_size);
    if (t < 3600000)
        std::snprintf(buf, size, "%d:%02d", static_cast<int>(t / 60000),
                      static_cast<int>(t % 60000 / 1000));
    else
        std::snprintf(buf, size, "%d:%02d:%02d", static_cast<int>(t / 3600000),
                      static_cast<int>(t % 3600000 / 60000), static_cast<int>(t % 60000 / 1000));
}

namespace {

constexpr std::array<unsigned char, 3> UTF8_MARK = {0xEF, 0xBB, 0xBF};

bool is_mark(const unsigned char *head, ssize_t got)
{
    return got == 3 && std::memcmp(head, UTF8_MARK.data(), UTF8_MARK.size()) == 0;
}

// The bytes that open_utf8 read from a descriptor that could not seek back
// over them, with the identity of the open file they came from.
struct held_bytes {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::array<unsigned char, 3> bytes{};
    std::size_t count = 0;
    std::size_t next = 0;
};
held_bytes held;

void hold_back(int fd, const unsigned char *bytes, std::size_t count)
{
    struct stat st{};
    if (fstat(fd, &st) != 0)
        return;
    held.fd = fd;
    held.dev = st.st_dev;
    held.ino = st.st_ino;
    std::memcpy(held.bytes.data(), bytes, count);
    held.count = count;
    held.next = 0;
}

}  // namespace

int open_utf8(const char *pathname, int flags)
{
    held = {};
    int fd = open(pathname, flags);
    if (fd < 0)
        return fd;

    if (flags & (O_WRONLY | O_TRUNC)) {
        if (write(fd, UTF8_MARK.data(), UTF8_MARK.size()) != static_cast<ssize_t>(UTF8_MARK.size())) {
            // Nothing opens a theme for writing; a short write leaves the
            // file as the caller will find it.
        }
        return fd;
    }

    std::array<unsigned char, 3> head{};
    ssize_t got = read(fd, head.data(), head.size());
    if (is_mark(head.data(), got))
        return fd;
    if (lseek(fd, 0, SEEK_SET) >= 0)
        return fd;

    // A pipe or a terminal cannot seek back: finish a mark cut short by a
    // short read, then hand the bytes that are not the mark to the reader
    // before anything else, so the text is the same as from a file.
    while (got > 0 && got < 3 && std::memcmp(head.data(), UTF8_MARK.data(), static_cast<std::size_t>(got)) == 0) {
        const ssize_t more = read(fd, head.data() + got, head.size() - static_cast<std::size_t>(got));
        if (more <= 0)
            break;
        got += more;
    }
    if (is_mark(head.data(), got))
        return fd;
    if (got > 0)
        hold_back(fd, head.data(), static_cast<std::size_t>(got));
    return fd;
}

ssize_t read_utf8(int fd, void *buf, std::size_t count)
{
    if (held.count > held.next && fd == held.fd && count > 0) {
        // The descriptor number may have been closed and reused since.
        struct stat st{};
        if (fstat(fd, &st) == 0 && st.st_dev == held.dev && st.st_ino == held.ino) {
            const std::size_t n = std::min(count, held.count - held.next);
            std::memcpy(buf, held.bytes.data() + held.next, n);
            held.next += n;
            return static_cast<ssize_t>(n);
        }
        held = {};
    }
    return read(fd, buf, count);
}
