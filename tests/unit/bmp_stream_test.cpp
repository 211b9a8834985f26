// The reader on a descriptor that cannot seek: the BMP bytes arrive through
// a pipe, so the reader has to reach the first stored row by reading. An
// offset ahead of what it has read must give exactly what the file gives;
// one behind cannot be reached and is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bmp_decode.h"

namespace {

const bmp_colour BLACK{0, 0, 0}, WHITE{255, 255, 255}, RED{255, 0, 0}, BLUE{0, 0, 255};

// As decode(), but the bytes come from a writer thread through a pipe, in
// pieces, so that the reader's reads also come back short.
decoded decode_from_pipe(const std::string &bytes, int maxsize = IMG_BUFSIZE)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    std::thread writer([&bytes, out = fds[1]] {
        for (std::size_t done = 0; done < bytes.size();) {
            const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 1000);
            const ssize_t n = write(out, bytes.data() + done, piece);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(out);
    });

    const decoded d = decode_fd(fds[0], maxsize);

    // Whatever the reader left is drained, so the writer never waits on a
    // full pipe.
    char sink[4096];
    while (read(fds[0], sink, sizeof sink) > 0) {
    }
    writer.join();
    close(fds[0]);
    return d;
}

bmp_builder mono_8x4()
{
    bmp_builder b(8, 4, 1);
    b.palette({BLACK, WHITE});
    return b;
}

bmp_builder &mono_rows(bmp_builder &b)
{
    return b.row_indices({1, 0, 1, 1, 0, 0, 1, 0})
        .row_indices({0, 1, 0, 0, 1, 1, 0, 1})
        .row_indices({1, 1, 1, 1, 0, 0, 0, 0})
        .row_indices({0, 0, 0, 0, 1, 1, 1, 1});
}

std::string mono_with_gap(std::size_t gap)
{
    bmp_builder b = mono_8x4();
    b.gap(gap);
    return mono_rows(b).bytes();
}

std::string mono_at(std::uint32_t off_bits)
{
    bmp_builder b = mono_8x4();
    b.off_bits(off_bits);
    return mono_rows(b).bytes();
}

std::string palette_8bit(std::size_t gap)
{
    bmp_builder b(5, -2, 8);
    b.clr_used(4).palette({BLACK, WHITE, RED, BLUE}).gap(gap);
    return b.row_indices({0, 1, 2, 3, 2}).row_indices({3, 2, 1, 0, 1}).bytes();
}

std::string colour_24bit(std::size_t gap)
{
    bmp_builder b(3, 2, 24);
    b.gap(gap);
    return b.row_rgb({RED, WHITE, BLUE}).row_rgb({BLUE, BLACK, RED}).bytes();
}

std::string words_565(std::size_t gap)
{
    bmp_builder b(2, 2, 16);
    b.compression(3).masks(0xF800, 0x07E0, 0x001F).gap(gap);
    return b.row_words({0xF800, 0x07E0}).row_words({0x001F, 0xFFFF}).bytes();
}

struct stream_case {
    const char *what;
    std::string bytes;
    bool decodes;  // from a file
};

TEST(BmpStream, PipeGivesWhatTheFileGives)
{
    // The row buffer holds 4 bytes a pixel of the widest row; a pipe holds
    // 64 KiB. A longer gap is skipped in several reads, with the writer
    // waiting on the reader.
    const std::size_t long_gap = 100000;
    static_assert(long_gap > 4 * static_cast<std::size_t>(LCD_WIDTH));

    // 8 bits with a clr_used above 256: no palette is read, so the reader
    // stands at 54 and an off_bits of 54 is not behind it.
    bmp_builder no_palette(4, 1, 8);
    no_palette.clr_used(300).off_bits(54).row_indices({0, 0, 0, 0});

    const std::vector<stream_case> cases = {
        {"rows right after the header", colour_24bit(0), true},
        {"rows right after the palette", mono_with_gap(0), true},
        {"one filler byte after the masks", words_565(1), true},
        {"filler after a short palette", palette_8bit(100), true},
        {"filler after no palette", colour_24bit(37), true},
        {"a gap longer than the row buffer and the pipe", mono_with_gap(long_gap), true},
        {"clr_used above 256 reads no palette", no_palette.bytes(), true},
        {"off_bits past the end", mono_at(5000), false},
        {"off_bits at the end", mono_at(static_cast<std::uint32_t>(mono_with_gap(0).size())), false},
        {"off_bits past the end, width 0",
         bmp_builder(0, 4, 1).palette({BLACK, WHITE}).off_bits(5000).bytes(), false},
    };
    for (const stream_case &c : cases) {
        SCOPED_TRACE(c.what);
        const decoded file = decode(c.bytes);
        const decoded piped = decode_from_pipe(c.bytes);
        EXPECT_EQ(file.ret > 0, c.decodes) << file.ret;
        EXPECT_EQ(piped.ret, file.ret);
        EXPECT_EQ(piped.bm.width, file.bm.width);
        EXPECT_EQ(piped.bm.height, file.bm.height);
        EXPECT_EQ(piped.bm.format, file.bm.format);
        EXPECT_EQ(piped.out, file.out);
    }
}

TEST(BmpStream, OffsetBehindThePipeIsRefused)
{
    // The header and a two-entry palette take 62 bytes. A file seeks back
    // and decodes whatever lies there; a pipe cannot, and fails as for a
    // row it cannot read, with the output zeroed.
    const std::vector<std::uint32_t> behind = {0, 14, 54, 61};
    for (std::uint32_t off_bits : behind) {
        SCOPED_TRACE(off_bits);
        const std::string bytes = mono_at(off_bits);
        EXPECT_GT(decode(bytes).ret, 0);
        const decoded piped = decode_from_pipe(bytes);
        EXPECT_EQ(piped.ret, -9);
        EXPECT_EQ(piped.bm.width, 8);
        EXPECT_EQ(piped.bm.height, 4);
        EXPECT_EQ(piped.head(8), std::vector<unsigned char>(8, 0));
        EXPECT_TRUE(piped.untouched_from(8));
    }
    EXPECT_GT(decode_from_pipe(mono_at(62)).ret, 0);
}

}  // namespace
