#include "byteorder.h"

static bool host_is_little_endian()
{
    std::uint16_t n = 0x1234;
    const unsigned char *ch = reinterpret_cast<const unsigned char *>(&n);
    return *ch == 0x34;
}

unsigned short letoh16(unsigned short x)
{
    if (host_is_little_endian())
        return x;
    return static_cast<unsigned short>((x >> 8) | (x << 8));
}

unsigned int htole32(unsigned int x)
{
    if (host_is_little_endian())
        return x;
    return (x >> 24) | ((x >> 8) & 0xff00u) | ((x << 8) & 0xff0000u) | (x << 24);
}
