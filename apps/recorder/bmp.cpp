// BMP reader: checks a BMP file's header against the main display and the
// caller's buffer, then decodes each stored row's pixels into colours and
// stores them in the main display's layout or in one-bit mono.
#include "bmp.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The three masks of compression 3: 4 bytes each, red, green, blue.
constexpr std::size_t MASKS_SIZE = 12;

// The reader's failures, by the step that finds them. A failed open or
// header read passes on the call's own result times 10, less 1 for the open
// and 2 for the header read.
int open_failed(int fd) { return fd * 10 - 1; }
int header_read_failed(long n) { return static_cast<int>(n) * 10 - 2; }
constexpr int SHORT_HEADER = -3;
constexpr int BAD_WIDTH = -4;
constexpr int TOO_LARGE = -6;
constexpr int SHORT_PALETTE = -7;
constexpr int UNSUPPORTED = -8;
constexpr int SHORT_ROW = -9;  // also: the rows at off_bits cannot be reached

constexpr int PALETTE_ENTRIES = 256;

// One colour, in the byte order of a BMP palette entry and of a stored
// 32-bit pixel, so both are copied in unchanged. The conversions read only
// red, green and blue.
struct rgb_union {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t reserved;
};
static_assert(sizeof(rgb_union) == 4, "a colour is one 32-bit word");

using palette_table = std::array<rgb_union, PALETTE_ENTRIES>;

// The raw bytes of one stored row of the widest accepted image: a row of up
// to 32 bits per pixel fits in 4 bytes a pixel.
using row_buffer = std::array<unsigned char, 4 * static_cast<std::size_t>(LCD_WIDTH)>;

// The accepted mask triples, red, green, blue, as the 12 bytes stand in a
// file. The row number says how the pixels are decoded.
constexpr std::array<std::array<unsigned char, MASKS_SIZE>, 3> bitfields{{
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
// leave some of them unused. Fixed tables stand in for the per-pixel
// arithmetic where they give the same values.

// Grey level 0 (darkest) to 3 (brightest) by brightness.
[[maybe_unused]] constexpr std::array<std::uint8_t, 256> grey_levels = [] {
    std::array<std::uint8_t, 256> levels{};
    for (unsigned b = 0; b < levels.size(); b++)
        levels[b] = static_cast<std::uint8_t>((3u * b + b / 64u + 127u) / 256u);
    return levels;
}();
static_assert(grey_levels[42] == 0 && grey_levels[43] == 1 && grey_levels[127] == 1 &&
              grey_levels[128] == 2 && grey_levels[212] == 2 && grey_levels[213] == 3);

[[maybe_unused]] unsigned grey_level(rgb_union color) { return grey_levels[brightness(color)]; }

// 5-6-5 rounding of one 8-bit component. The offset 127 rather than 128
// keeps 255 at exactly 31 and 63.
constexpr unsigned round5(unsigned c) { return (31u * c + c / 8u + 127u) / 256u; }
constexpr unsigned round6(unsigned c) { return (63u * c + c / 4u + 127u) / 256u; }
static_assert(round5(4) == 0 && round5(5) == 1 && round5(250) == 30 && round5(251) == 31 &&
              round5(255) == 31 && round6(2) == 0 && round6(3) == 1 && round6(255) == 63);

// One component's field of a 5-6-5 unit, by component value.
template <unsigned (*Round)(unsigned), unsigned Shift>
constexpr std::array<std::uint16_t, 256> rgb565_field()
{
    std::array<std::uint16_t, 256> field{};
    for (unsigned c = 0; c < field.size(); c++)
        field[c] = static_cast<std::uint16_t>(Round(c) << Shift);
    return field;
}
[[maybe_unused]] constexpr auto red565 = rgb565_field<round5, 11>();
[[maybe_unused]] constexpr auto green565 = rgb565_field<round6, 5>();
[[maybe_unused]] constexpr auto blue565 = rgb565_field<round5, 0>();

[[maybe_unused]] std::uint16_t rgb565(rgb_union color)
{
    return static_cast<std::uint16_t>(red565[color.red] | green565[color.green] |
                                      blue565[color.blue]);
}

// The value that `Layout` stores for a colour, before it is placed: a
// 16-bit colour unit, a 2-bit grey value, the interleaved bit pattern of
// one, or the mono bit (1 for a dark pixel).
template <pixel_layout Layout>
std::uint16_t stored_value(rgb_union color)
{
    if constexpr (Layout == LAYOUT_RGB565) {
        return rgb565(color);
    } else if constexpr (Layout == LAYOUT_RGB565_SWAPPED) {
        const std::uint16_t unit = rgb565(color);
        return static_cast<std::uint16_t>(unit << 8 | unit >> 8);
    } else if constexpr (Layout == LAYOUT_GREY2_VERTICAL || Layout == LAYOUT_GREY2_HORIZONTAL) {
        return static_cast<std::uint16_t>(3 - grey_level(color));
    } else if constexpr (Layout == LAYOUT_GREY2_INTERLEAVED) {
        return vi_pattern[grey_level(color)];
    } else {
        static_assert(Layout == LAYOUT_MONO_VERTICAL);
        return brightness(color) <= 127 ? 1 : 0;
    }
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

// Places the stored values of the w pixels of image row `row`, value(col)
// for columns 0 to w - 1, in `Layout`. The output was zeroed first, so
// layouts with several pixels per unit OR their bits in.
template <pixel_layout Layout, class Values>
void store_row(unsigned char *data, int row, int w, Values value)
{
    const auto r = static_cast<std::size_t>(row);
    const auto width = static_cast<std::size_t>(w);
    if constexpr (Layout == LAYOUT_RGB565 || Layout == LAYOUT_RGB565_SWAPPED) {
        for (std::size_t col = 0; col < width; col++)
            put_unit(data, r * width + col, value(col));
    } else if constexpr (Layout == LAYOUT_GREY2_VERTICAL) {
        const unsigned shift = 2 * (r % 4);
        for (std::size_t col = 0; col < width; col++)
            data[r / 4 * width + col] |= static_cast<unsigned char>(value(col) << shift);
    } else if constexpr (Layout == LAYOUT_GREY2_HORIZONTAL) {
        unsigned char *out = data + r * ((width + 3) / 4);
        unsigned acc = 0;
        int shift = 6;
        for (std::size_t col = 0; col < width; col++) {
            acc |= static_cast<unsigned>(value(col)) << shift;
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
        for (std::size_t col = 0; col < width; col++)
            or_unit(data, r / 8 * width + col, static_cast<std::uint16_t>(value(col) << shift));
    } else {
        static_assert(Layout == LAYOUT_MONO_VERTICAL);
        const unsigned bit = 1u << (r % 8);
        for (std::size_t col = 0; col < width; col++)  // the value is 0 or 1
            data[r / 8 * width + col] |= static_cast<unsigned char>(bit * value(col));
    }
}

// Widens a 5-bit and a 6-bit colour value to 8 bits.
std::uint8_t widen5(unsigned c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); }
std::uint8_t widen6(unsigned c) { return static_cast<std::uint8_t>(c << 2 | c >> 4); }

// Depths whose pixels are palette indices.
constexpr bool indexed(int depth) { return depth <= 8; }

// Expands a stored row of `Depth`-bit palette indices, at the start of
// `buf`, into one index a byte: index x in byte x, the leftmost pixel of a
// stored byte in its top bits. It runs from the last byte back to the first,
// so each byte is read before indices overwrite it. The bits of the last
// byte beyond the width become indices too, which nothing reads.
static_assert(std::tuple_size_v<row_buffer> >= LCD_WIDTH + 7,
              "a last byte's indices past the widest row still fit");
template <int Depth>
void expand_indices(row_buffer &buf, std::size_t width)
{
    constexpr std::size_t per_byte = 8 / Depth;
    constexpr unsigned mask = (1u << Depth) - 1;
    for (std::size_t byte = (width + per_byte - 1) / per_byte; byte-- > 0;) {
        const unsigned bits = buf[byte];
        unsigned char *out = &buf[byte * per_byte];
        // Unrolled at compile time, so that every shift is a constant.
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            ((out[K] = static_cast<unsigned char>(bits >> (8 - Depth * (K + 1)) & mask)), ...);
        }(std::make_index_sequence<per_byte>{});
    }
}

// The colour of pixel x of a stored row of `Depth` bits per pixel (15: 16-bit
// words of 5 bits per colour; 16: words of 5-6-5 bits).
template <int Depth>
rgb_union pixel_colour(const unsigned char *raw, std::size_t x)
{
    rgb_union px{};
    if constexpr (Depth == 15 || Depth == 16) {
        std::uint16_t word;
        std::memcpy(&word, raw + 2 * x, 2);
        word = letoh16(word);
        px.blue = widen5(word & 0x1Fu);
        if constexpr (Depth == 15) {
            px.green = widen5(word >> 5 & 0x1Fu);
            px.red = widen5(word >> 10 & 0x1Fu);
        } else {
            px.green = widen6(word >> 5 & 0x3Fu);
            px.red = widen5(word >> 11 & 0x1Fu);
        }
    } else if constexpr (Depth == 24) {
        const std::uint32_t value =
            htole32(static_cast<unsigned>(raw[3 * x + 2]) << 16 |
                    static_cast<unsigned>(raw[3 * x + 1]) << 8 | raw[3 * x]);
        std::memcpy(&px, &value, sizeof px);
    } else {
        static_assert(Depth == 32);  // the stored bytes as they stand
        std::memcpy(&px, raw + 4 * x, sizeof px);
    }
    return px;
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
        const auto &masks = bitfields[static_cast<std::size_t>(n)];
        if (std::memcmp(palette.data(), masks.data(), MASKS_SIZE) == 0) {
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

// The header fields that the reader uses, decoded.
struct header_fields {
    std::int32_t width;
    std::int32_t height;  // the magnitude of the stored height
    bool top_down;        // a negative stored height
    unsigned bit_count;
    std::uint32_t compression;
    std::uint32_t clr_used;
    std::uint32_t off_bits;
};

// Reads the 54 header bytes and checks the width and the height. The result
// is 0, or the failure.
int read_header(int fd, header_fields &h)
{
    std::array<unsigned char, HEADER_SIZE> header{};
    const long got = read_bytes(fd, header.data(), header.size());
    if (got < 0)
        return header_read_failed(got);
    if (got != static_cast<long>(header.size()))
        return SHORT_HEADER;

    h.width = readsigned(&header[WIDTH]);
    if (h.width < 0 || h.width > LCD_WIDTH)
        return BAD_WIDTH;
    const std::int32_t stored_height = readsigned(&header[HEIGHT]);
    if (stored_height == INT32_MIN)  // its magnitude fits no height
        return TOO_LARGE;
    h.top_down = stored_height < 0;
    h.height = h.top_down ? -stored_height : stored_height;
    h.bit_count = readshort(&header[BIT_COUNT]);
    h.compression = readlong(&header[COMPRESSION]);
    h.clr_used = readlong(&header[CLR_USED]);
    h.off_bits = readlong(&header[OFF_BITS]);
    return 0;
}

// Reads the palette, or the masks in its place, from the end of the header.
// Entries the file does not supply hold zero (black): a clr_used above 256
// reads none, one below the largest index leaves the rest. The result is the
// count of bytes read, or SHORT_PALETTE.
long read_palette(int fd, const header_fields &h, palette_table &palette)
{
    std::uint32_t numcolors = 0;
    if (h.bit_count <= 8) {
        numcolors = h.clr_used;
        if (numcolors == 0)
            numcolors = 1u << h.bit_count;
    } else if (h.compression == BI_BITFIELDS) {
        numcolors = 3;
    }
    if (numcolors < 1 || numcolors > PALETTE_ENTRIES)
        return 0;
    const std::size_t bytes = numcolors * sizeof(rgb_union);
    if (read_bytes(fd, palette.data(), bytes) != static_cast<long>(bytes))
        return SHORT_PALETTE;
    return static_cast<long>(bytes);
}

// Brings the descriptor, `position` bytes into the file, to the first stored
// row at `off_bits`. A file seeks there; the seek's result is not examined,
// and a position at or past the end shows up as a short first row. A pipe or
// FIFO cannot seek (ESPIPE): it reads on to an offset ahead, discarding the
// bytes in `scratch`, and cannot go back to one behind. False when the rows
// at `off_bits` cannot be reached.
bool move_to_rows(int fd, std::uint32_t off_bits, std::uint64_t position, row_buffer &scratch)
{
    if (lseek(fd, static_cast<off_t>(off_bits), SEEK_SET) >= 0 || errno != ESPIPE)
        return true;
    if (off_bits < position)
        return false;
    for (std::uint64_t left = off_bits - position; left > 0;) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof scratch));
        if (read_bytes(fd, scratch.data(), chunk) != static_cast<long>(chunk))
            return false;
        left -= chunk;
    }
    return true;
}

// Reads every stored row and stores its pixels, in the order of the file: a
// bottom-up file fills the output from its last row upward. The depth is a
// template argument so that the per-pixel loops carry no test of it; a
// palette image converts each palette entry once, and each of its pixels is
// then a look-up. False when a row is cut short.
template <pixel_layout Layout, int Depth>
bool read_rows(int fd, const header_fields &h, const palette_table &palette, row_buffer &bmpbuf,
               unsigned char *data)
{
    // Accepted depths are at most 32 bits and width at most W, so a stored
    // row fits the buffer: the row's bits rounded up to 32-bit words.
    const auto padded_width = static_cast<std::size_t>(
        ((static_cast<std::int64_t>(h.width) * h.bit_count + 31) >> 3) & ~std::int64_t{3});
    std::array<std::uint16_t, PALETTE_ENTRIES> palette_values{};
    if constexpr (indexed(Depth)) {
        for (std::size_t i = 0; i < std::size_t{1} << Depth; i++)
            palette_values[i] = stored_value<Layout>(palette[i]);
    }
    const unsigned char *raw = bmpbuf.data();
    const int rowstart = h.top_down ? 0 : h.height - 1;
    const int rowstop = h.top_down ? h.height : -1;
    const int rowstep = h.top_down ? 1 : -1;
    for (int row = rowstart; row != rowstop; row += rowstep) {
        if (read_bytes(fd, bmpbuf.data(), padded_width) != static_cast<long>(padded_width))
            return false;
        if constexpr (indexed(Depth)) {
            if constexpr (Depth < 8)
                expand_indices<Depth>(bmpbuf, static_cast<std::size_t>(h.width));
            store_row<Layout>(data, row, h.width,
                              [&](std::size_t x) { return palette_values[raw[x]]; });
        } else {
            store_row<Layout>(data, row, h.width, [&](std::size_t x) {
                return stored_value<Layout>(pixel_colour<Depth>(raw, x));
            });
        }
    }
    return true;
}

// The rows of an accepted decoding depth, stored in `Layout`.
template <pixel_layout Layout>
bool read_rows_of_depth(int depth, int fd, const header_fields &h, const palette_table &palette,
                        row_buffer &bmpbuf, unsigned char *data)
{
    switch (depth) {
    case 1:
        return read_rows<Layout, 1>(fd, h, palette, bmpbuf, data);
    case 4:
        return read_rows<Layout, 4>(fd, h, palette, bmpbuf, data);
    case 8:
        return read_rows<Layout, 8>(fd, h, palette, bmpbuf, data);
    case 15:
        return read_rows<Layout, 15>(fd, h, palette, bmpbuf, data);
    case 16:
        return read_rows<Layout, 16>(fd, h, palette, bmpbuf, data);
    case 24:
        return read_rows<Layout, 24>(fd, h, palette, bmpbuf, data);
    default:
        return read_rows<Layout, 32>(fd, h, palette, bmpbuf, data);
    }
}

}  // namespace

int read_bmp_fd(int fd, struct bitmap *bm, int maxsize, int format)
{
    header_fields h{};
    if (const int failed = read_header(fd, h); failed != 0)
        return failed;

    int resolved = FORMAT_MONO;
    if constexpr (LCD_DEPTH > 1) {
        resolved = format == FORMAT_ANY ? (h.bit_count == 1 ? FORMAT_MONO : FORMAT_NATIVE) : format;
        bm->format = resolved;
    } else {
        (void)format;  // one-bit displays store every image as mono
    }
    bm->width = h.width;
    bm->height = h.height;
    const bool native = resolved == FORMAT_NATIVE;

    const std::int64_t totalsize =
        image_size(native ? LCD_PIXEL_LAYOUT : LAYOUT_MONO_VERTICAL, h.width, h.height);
    if (totalsize > maxsize)
        return TOO_LARGE;

    palette_table palette{};
    const long palette_bytes = read_palette(fd, h, palette);
    if (palette_bytes < 0)
        return SHORT_PALETTE;

    const int depth = accepted_depth(h.bit_count, h.compression, palette);
    if (depth == 0)
        return UNSUPPORTED;

    row_buffer bmpbuf{};
    const std::uint64_t position = HEADER_SIZE + static_cast<std::uint64_t>(palette_bytes);
    const bool at_rows = move_to_rows(fd, h.off_bits, position, bmpbuf);

    if (totalsize > 0)
        std::memset(bm->data, 0, static_cast<std::size_t>(totalsize));

    // An image 0 pixels wide has rows of 0 bytes: nothing to read, whatever
    // the height says.
    if (h.width == 0)
        return 0;
    // Rows that cannot be reached fail like a first row cut short.
    if (!at_rows)
        return h.height == 0 ? 0 : SHORT_ROW;

    constexpr auto read_native = read_rows_of_depth<LCD_PIXEL_LAYOUT>;
    constexpr auto read_mono = read_rows_of_depth<LAYOUT_MONO_VERTICAL>;
    const bool complete =
        (native ? read_native : read_mono)(depth, fd, h, palette, bmpbuf, bm->data);
    return complete ? static_cast<int>(totalsize) : SHORT_ROW;
}

int read_bmp_file(const char *filename, struct bitmap *bm, int maxsize, int format)
{
    // O_RDONLY delivers the bytes unchanged; there is no text mode here.
    const int fd = open(filename, O_RDONLY);
    if (fd < 0)
        return open_failed(fd);
    const int ret = read_bmp_fd(fd, bm, maxsize, format);
    close(fd);
    return ret;
}
