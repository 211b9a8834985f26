// BMP bytes through the reader. The first input byte picks the format
// request, the next four the caller's maxsize; the rest is the file. The
// output buffer is exactly maxsize bytes, so a write past it is caught.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int format = data[0] % 3;
    std::uint32_t raw;
    std::memcpy(&raw, data + 1, 4);
    // Up to 2 MiB, more than any profile's image buffer.
    const int maxsize = static_cast<int>(raw % (2u << 20));
    data += 5;
    size -= 5;

    const int fd = memfd_create("bmp", 0);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    lseek(fd, 0, SEEK_SET);

    std::vector<unsigned char> out(static_cast<std::size_t>(maxsize));
    struct bitmap bm{};
    bm.data = out.data();
    read_bmp_fd(fd, &bm, maxsize, format);
    close(fd);
    return 0;
}
