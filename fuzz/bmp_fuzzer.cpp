// BMP bytes through the reader. The first input byte picks the format
// request, the next four the caller's maxsize; the rest is the file. The
// output buffer is exactly maxsize bytes, so a write past it is caught.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bmp.h"
#include "gwps.h"

namespace {
int fd = -1;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fd = memfd_create("bmp", 0);
    return fd < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int format = data[0] % 3;
    std::uint32_t raw;
    std::memcpy(&raw, data + 1, 4);
    // Up to twice the image buffer: room for any image the display takes.
    const int maxsize = static_cast<int>(raw % (2u * IMG_BUFSIZE + 1));
    data += 5;
    size -= 5;

    if (ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    lseek(fd, 0, SEEK_SET);

    // malloc, not a zeroed container: the reader must clear what it uses.
    auto *out = static_cast<unsigned char *>(std::malloc(maxsize > 0 ? maxsize : 1));
    struct bitmap bm{};
    bm.data = out;
    read_bmp_fd(fd, &bm, maxsize, format);
    std::free(out);
    return 0;
}
