// BMP reader: checks a BMP file's header against the main display and the
// caller's buffer, decodes each stored row into 32-bit intermediate pixels and
// stores them in the main display's layout or in one-bit mono.
#include "bmp.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byteorder.h"

namespace {

// The first 54 bytes of the file: the 14-byte file header and the 40-byte
// information header, packed, every field little-endian. Fields are decoded
// from their bytes with readshort/readlong, so neither the host's byte order
// nor the odd offsets matter.
//
//   offset  bytes  field             use
//    0      2      type              the "BM" signature, not examined
//    2      4      size              not examined
//    6      2      reserved1         not examined
//    8      2      reserved2         not examined
//   10      4      off_bits          unsigned: offset of the first stored row
//   14      4      struct_size       not examined (see below)
//   18      4      width             signed
//   22      4      height            signed; negative: rows stored top-down
//   26      2      planes            not examined
//   28      2      bit_count         bits per pixel
//   30      4      compression       0 plain pixels, 3 bit-field masks
//   34      4      size_image        not examined
//   38      4      x_pels_per_meter  not examined
//   42      4      y_pels_per_meter  not examined
//   46      4      clr_used          palette entries; 0 means 1 << bit_count
//   50      4      clr_important     not examined
//
// The palette, or the three masks of compression 3, are read from offset 54
// whatever struct_size says. The masks of the longer information headers do
// lie there; a longer header's palette lies after it, so such a palette is
// taken from the header's own later bytes, and a 12-byte core header is read
// at the 40-byte header's offsets. Either way the reads stay inside the file
// and the palette, and the pixel rows are taken from off_bits as usual.
constexpr std::size_t HEADER_SIZE = 54;
constexpr std::size_t OFF_BITS = 10;
constexpr std::size_t WIDTH = 18;
constexpr std::size_t HEIGHT = 22;
constexpr std::size_t BIT_COUNT = 28;
constexpr std::size_t COMPRESSION = 30;
constexpr std::size_t CLR_USED = 46;

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

constexpr int PALETTE_ENTRIES = 256;

// One intermediate pixel, in the byte order of a BMP palette entry and of a
// stored 32-bit pixel, so both are copied in unchanged. The conversions read
// only red, green and blue.
struct rgb_union {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t reserved;
};
static_assert(sizeof(rgb_union) == 4, "an intermediate pixel is one 32-bit word");

using palette_table = std::array<rgb_union, PALETTE_ENTRIES>;

// One row of the widest accepted image: first its raw bytes (a stored row of
// up to 32 bits per pixel fits in W words), then its intermediate pixels.
using row_buffer = std::array<std::uint32_t, LCD_WIDTH>;

// The accepted mask triples, red, green, blue, as the 12 bytes stand in a
// file. The row number says how the pixels are decoded.
constexpr std::array<std::array<unsigned char, 12>, 3> bitfields{{
    {0x00, 0x7C, 0x00, 0x00, 0xE0, 0x03, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // 0: 5-5-5
    {0x00, 0xF8, 0x00, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // 1: 5-6-5
    {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 2: 8-8-8
}};
constexpr int MASKS_555 = 0, MASKS_565 = 1, MASKS_888 = 2;

// Interleaved 2-bit grey by grey level: the pixel value 3 - level with its
// bit 0 in the low byte and its bit 1 in the high byte.
constexpr std::array<std::uint16_t, 4> vi_pattern{0x0101, 0x0100, 0x0001, 0x0000};

unsigned readshort(const unsigned char *value)
{
    return static_cast<unsigned>(value[0]) | static_cast<unsigned>(value[1]) << 8;
}

std::uint32_t readlong(const unsigned char *value)
{
    return static_cast<std::uint32_t>(value[0]) | static_cast<std::uint32_t>(value[1]) << 8 |
           static_cast<std::uint32_t>(value[2]) << 16 | static_cast<std::uint32_t>(value[3]) << 24;
}

std::int32_t readsigned(const unsigned char *value)
{
    return static_cast<std::int32_t>(readlong(value));
}

unsigned brightness(rgb_union color)
{
    return (3u * color.red + 6u * color.green + color.blue) / 10u;
}

// The conversions below serve only some displays' layouts; a profile may
// leave some of them unused.

// 0 (darkest) to 3 (brightest).
[[maybe_unused]] unsigned grey_level(rgb_union color)
{
    const unsigned b = brightness(color);
    return (3u * b + b / 64u + 127u) / 256u;
}

[[maybe_unused]] std::uint16_t rgb565(rgb_union color)
{
    // The offset 127 rather than 128 keeps 255 at exactly 31 and 63.
    const unsigned r = (31u * color.red + color.red / 8u + 127u) / 256u;
    const unsigned g = (63u * color.green + color.green / 4u + 127u) / 256u;
    const unsigned b = (31u * color.blue + color.blue / 8u + 127u) / 256u;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// Output size in bytes of a w x h image in `layout`, exact in 64 bits.
std::int64_t image_size(pixel_layout layout, std::int64_t w, std::int64_t h)
{
    switch (layout) {
    case LAYOUT_RGB565:
    case LAYOUT_RGB565_SWAPPED:
        return w * h * 2;
    case LAYOUT_GREY2_VERTICAL:
        return w * ((h + 3) / 4);
    case LAYOUT_GREY2_HORIZONTAL:
        return (w + 3) / 4 * h;
    case LAYOUT_GREY2_INTERLEAVED:
        return w * ((h + 7) / 8) * 2;
    case LAYOUT_MONO_VERTICAL:
        break;
    }
    return w * ((h + 7) / 8);
}

// 16-bit units in host order. The data pointer may stand at an odd address
// (the depth-2 profiles pack images without rounding), so units go through
// memcpy.
[[maybe_unused]] void put_unit(unsigned char *data, std::size_t index, std::uint16_t value)
{
    std::memcpy(data + 2 * index, &value, 2);
}

[[maybe_unused]] void or_unit(unsigned char *data, std::size_t index, std::uint16_t bits)
{
    std::uint16_t unit;
    std::memcpy(&unit, data + 2 * index, 2);
    unit = static_cast<std::uint16_t>(unit | bits);
    std::memcpy(data + 2 * index, &unit, 2);
}

rgb_union pixel_at(const row_buffer &buf, int col)
{
    rgb_union px;
    std::memcpy(&px, &buf[static_cast<std::size_t>(col)], sizeof px);
    return px;
}

// Stores the w intermediate pixels of image row `row` in `Layout`. The
// output was zeroed first, so layouts with several pixels per unit OR their
// bits in.
template <pixel_layout Layout>
void store_row(unsigned char *data, const row_buffer &buf, int row, int w)
{
    const auto r = static_cast<std::size_t>(row);
    const auto width = static_cast<std::size_t>(w);
    if constexpr (Layout == LAYOUT_RGB565 || Layout == LAYOUT_RGB565_SWAPPED) {
        for (int col = 0; col < w; col++) {
            std::uint16_t unit = rgb565(pixel_at(buf, col));
            if constexpr (Layout == LAYOUT_RGB565_SWAPPED)
                unit = static_cast<std::uint16_t>(unit << 8 | unit >> 8);
            put_unit(data, r * width + static_cast<std::size_t>(col), unit);
        }
    } else if constexpr (Layout == LAYOUT_GREY2_VERTICAL) {
        const unsigned shift = 2 * (r % 4);
        for (int col = 0; col < w; col++) {
            const unsigned value = 3 - grey_level(pixel_at(buf, col));
            data[r / 4 * width + static_cast<std::size_t>(col)] |=
                static_cast<unsigned char>(value << shift);
        }
    } else if constexpr (Layout == LAYOUT_GREY2_HORIZONTAL) {
        unsigned char *out = data + r * ((width + 3) / 4);
        unsigned acc = 0;
        int shift = 6;
        for (int col = 0; col < w; col++) {
            acc |= (3 - grey_level(pixel_at(buf, col))) << shift;
            shift -= 2;
            if (shift < 0) {
                *out++ = static_cast<unsigned char>(acc);
                acc = 0;
                shift = 6;
            }
        }
        if (shift < 6)  // one to three pixels pending; the rest stay 0
            *out = static_cast<unsigned char>(acc);
    } else if constexpr (Layout == LAYOUT_GREY2_INTERLEAVED) {
        const unsigned shift = r % 8;
        for (int col = 0; col < w; col++) {
            const std::uint16_t bits = vi_pattern[grey_level(pixel_at(buf, col))];
            or_unit(data, r / 8 * width + static_cast<std::size_t>(col),
                    static_cast<std::uint16_t>(bits << shift));
        }
    } else {
        static_assert(Layout == LAYOUT_MONO_VERTICAL);
        const auto bit = static_cast<unsigned char>(1u << (r % 8));
        for (int col = 0; col < w; col++) {
            if (brightness(pixel_at(buf, col)) <= 127)  // a set bit is a dark pixel
                data[r / 8 * width + static_cast<std::size_t>(col)] |= bit;
        }
    }
}

// Widens a 5-bit and a 6-bit colour value to 8 bits.
std::uint8_t widen5(unsigned c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); }
std::uint8_t widen6(unsigned c) { return static_cast<std::uint8_t>(c << 2 | c >> 4); }

// Expands the raw bytes of one stored row, at the start of `buf`, into w
// intermediate pixels in words 0 to w - 1. It runs from the last pixel back
// to the first: no pixel's raw bytes lie beyond its own word, so nothing is
// overwritten before it is read.
void expand_row(row_buffer &buf, int w, int depth, const palette_table &palette)
{
    const auto *raw = reinterpret_cast<const unsigned char *>(buf.data());
    for (int x = w - 1; x >= 0; x--) {
        const auto i = static_cast<std::size_t>(x);
        rgb_union px{};
        switch (depth) {
        case 1:
            px = palette[(raw[i / 8] >> (7 - i % 8)) & 1u];
            break;
        case 4:
            px = palette[i % 2 ? raw[i / 2] & 0x0Fu : raw[i / 2] >> 4];
            break;
        case 8:
            px = palette[raw[i]];
            break;
        case 15:
        case 16: {
            std::uint16_t word;
            std::memcpy(&word, raw + 2 * i, 2);
            word = letoh16(word);
            px.blue = widen5(word & 0x1Fu);
            if (depth == 15) {
                px.green = widen5(word >> 5 & 0x1Fu);
                px.red = widen5(word >> 10 & 0x1Fu);
            } else {
                px.green = widen6(word >> 5 & 0x3Fu);
                px.red = widen5(word >> 11 & 0x1Fu);
            }
            break;
        }
        case 24: {
            const std::uint32_t value =
                htole32(static_cast<unsigned>(raw[3 * i + 2]) << 16 |
                        static_cast<unsigned>(raw[3 * i + 1]) << 8 | raw[3 * i]);
            std::memcpy(&px, &value, sizeof px);
            break;
        }
        default:  // 32: the stored bytes as they stand
            std::memcpy(&px, raw + 4 * i, sizeof px);
            break;
        }
        std::memcpy(&buf[i], &px, sizeof px);
    }
}

// The decoding depth of an accepted pair of bit_count and compression, or 0
// for a refused pair. Masks are compared byte for byte, row by row.
//
// Refused as well: other bit counts with compression 0, since nothing
// defines how their rows expand, and mask rows that do not fit the bit count
// (the 8-8-8 masks on 16 bits, the 16-bit masks on 32 bits).
int accepted_depth(unsigned bit_count, std::uint32_t compression, const palette_table &palette)
{
    if (compression == BI_RGB) {
        switch (bit_count) {
        case 1:
        case 4:
        case 8:
        case 24:
        case 32:
            return static_cast<int>(bit_count);
        case 16:
            return 15;
        default:
            return 0;
        }
    }
    if (compression != BI_BITFIELDS)
        return 0;
    int row = -1;
    for (int n = 0; n < static_cast<int>(bitfields.size()); n++) {
        if (std::memcmp(palette.data(), bitfields[static_cast<std::size_t>(n)].data(), 12) == 0) {
            row = n;
            break;
        }
    }
    if (bit_count == 16 && row == MASKS_555)
        return 15;
    if (bit_count == 16 && row == MASKS_565)
        return 16;
    if (bit_count == 32 && row == MASKS_888)
        return 32;
    return 0;
}

// Reads `count` bytes, going on after a short read so that a pipe delivers
// what a file would. The result is the count read, less only at the end of
// the data, or the negative result of a failed read.
long read_bytes(int fd, void *buf, std::size_t count)
{
    auto *p = static_cast<unsigned char *>(buf);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd, p + done, count - done);
        if (n < 0)
            return static_cast<long>(n);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

}  // namespace

int read_bmp_fd(int fd, struct bitmap *bm, int maxsize, int format)
{
    std::array<unsigned char, HEADER_SIZE> header{};
    const long got = read_bytes(fd, header.data(), header.size());
    if (got < 0)
        return static_cast<int>(got) * 10 - 2;
    if (got != static_cast<long>(header.size()))
        return -3;

    const std::int32_t width = readsigned(&header[WIDTH]);
    if (width < 0 || width > LCD_WIDTH)
        return -4;

    const std::int32_t stored_height = readsigned(&header[HEIGHT]);
    if (stored_height == INT32_MIN)  // its magnitude fits no height
        return -6;
    const std::int32_t height = stored_height < 0 ? -stored_height : stored_height;
    int rowstart, rowstop, rowstep;
    if (stored_height < 0) {  // top-down
        rowstart = 0;
        rowstop = height;
        rowstep = 1;
    } else {  // bottom-up: the first stored row is the image's last
        rowstart = height - 1;
        rowstop = -1;
        rowstep = -1;
    }

    const unsigned bit_count = readshort(&header[BIT_COUNT]);
    const std::int64_t padded_width =
        ((static_cast<std::int64_t>(width) * bit_count + 31) >> 3) & ~std::int64_t{3};

    int resolved = FORMAT_MONO;
    if constexpr (LCD_DEPTH > 1) {
        resolved = format == FORMAT_ANY ? (bit_count == 1 ? FORMAT_MONO : FORMAT_NATIVE) : format;
        bm->format = resolved;
    } else {
        (void)format;  // one-bit displays store every image as mono
    }
    bm->width = width;
    bm->height = height;
    const bool native = resolved == FORMAT_NATIVE;

    const std::int64_t totalsize =
        image_size(native ? LCD_PIXEL_LAYOUT : LAYOUT_MONO_VERTICAL, width, height);
    if (totalsize > maxsize)
        return -6;

    // Entries the file does not supply hold zero (black): a clr_used above
    // 256 reads none, one below the largest index leaves the rest.
    palette_table palette{};
    const std::uint32_t compression = readlong(&header[COMPRESSION]);
    std::uint32_t numcolors = 0;
    if (bit_count <= 8) {
        numcolors = readlong(&header[CLR_USED]);
        if (numcolors == 0)
            numcolors = 1u << bit_count;
    } else if (compression == BI_BITFIELDS) {
        numcolors = 3;
    }
    if (numcolors >= 1 && numcolors <= PALETTE_ENTRIES) {
        const std::size_t bytes = numcolors * sizeof(rgb_union);
        if (read_bytes(fd, palette.data(), bytes) != static_cast<long>(bytes))
            return -7;
    }

    const int depth = accepted_depth(bit_count, compression, palette);
    if (depth == 0)
        return -8;

    // A position at or past the end shows up as a short first row.
    lseek(fd, static_cast<off_t>(readlong(&header[OFF_BITS])), SEEK_SET);

    if (totalsize > 0)
        std::memset(bm->data, 0, static_cast<std::size_t>(totalsize));

    // An image 0 pixels wide has rows of 0 bytes: nothing to read, whatever
    // the height says.
    if (width == 0)
        return 0;

    row_buffer bmpbuf{};
    // Accepted depths are at most 32 bits and width at most W, so a stored
    // row fits the buffer.
    const auto row_bytes = static_cast<std::size_t>(padded_width);
    for (int row = rowstart; row != rowstop; row += rowstep) {
        if (read_bytes(fd, bmpbuf.data(), row_bytes) != static_cast<long>(row_bytes))
            return -9;
        expand_row(bmpbuf, width, depth, palette);
        if (native)
            store_row<LCD_PIXEL_LAYOUT>(bm->data, bmpbuf, row, width);
        else
            store_row<LAYOUT_MONO_VERTICAL>(bm->data, bmpbuf, row, width);
    }
    return static_cast<int>(totalsize);
}

int read_bmp_file(const char *filename, struct bitmap *bm, int maxsize, int format)
{
    // O_RDONLY delivers the bytes unchanged; there is no text mode here.
    const int fd = open(filename, O_RDONLY);
    if (fd < 0)
        return fd * 10 - 1;
    const int ret = read_bmp_fd(fd, bm, maxsize, format);
    close(fd);
    return ret;
}
