// Byte-order helpers of the bitmap reader. They find the host's order at run
// time, so the reader needs no build-time endianness setting. They are inline
// because the reader calls them once per pixel: the compiler then folds the
// probe to a constant and the calls to nothing on a little-endian host.
#pragma once

#include <cstdint>
#include <cstdlib>

// The C library may define these names as macros; the checker's own
// functions take their place.
#undef letoh16
#undef htole32

namespace byteorder_detail {

inline bool host_is_little_endian()
{
    const std::uint16_t n = 0x1234;
    const unsigned char *ch = reinterpret_cast<const unsigned char *>(&n);
    return *ch == 0x34;
}

}  // namespace byteorder_detail

inline unsigned short letoh16(unsigned short x)
{
    if (byteorder_detail::host_is_little_endian())
        return x;
    return static_cast<unsigned short>((x >> 8) | (x << 8));
}

inline unsigned int htole32(unsigned int x)
{
    if (byteorder_detail::host_is_little_endian())
        return x;
    return (x >> 24) | ((x >> 8) & 0xff00u) | ((x << 8) & 0xff0000u) | (x << 24);
}
