// Byte-order helpers of the bitmap reader. They find the host's order at run
// time, so the reader needs no build-time endianness setting.
#pragma once

#include <cstdint>
#include <cstdlib>

// The C library may define these names as macros; the checker's own
// functions take their place.
#undef letoh16
#undef htole32

unsigned short letoh16(unsigned short x);
unsigned int htole32(unsigned int x);
