// Cost of decoding a full-screen bitmap into the profile's layout, per pixel.
#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bmp.h"
#include "bmp_builder.h"
#include "gwps.h"

namespace {

// Times read_bmp_fd on display-sized images of 24, 8 and 1 bits per pixel. Each benchmark builds
// its file once, outside the timed loop, and hands it to decode, which keeps it in a memory file
// and reads it again on each iteration. All of them decode into this one buffer, whose size is
// also the maxsize limit.
std::array<unsigned char, IMG_BUFSIZE> out;

void decode(benchmark::State &state, const std::string &file)
{
    const int fd = memfd_create("bench.bmp", 0);
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
        state.SkipWithError("cannot hold the bitmap");
        return;
    }
    for (auto _ : state) {
        // The reader leaves the descriptor where it stopped, so without this rewind the second
        // iteration would not find the header.
        lseek(fd, 0, SEEK_SET);
        struct bitmap bm{};
        bm.data = out.data();
        int ret = read_bmp_fd(fd, &bm, static_cast<int>(out.size()), FORMAT_ANY);
        benchmark::DoNotOptimize(ret);
        if (ret <= 0) {
            state.SkipWithError("the bitmap did not decode");
            // SkipWithError does not leave the loop by itself; breaking out still reaches the
            // close below.
            break;
        }
    }
    close(fd);
    // Items are pixels; the cast comes first so that the whole product is computed in 64 bits.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * LCD_WIDTH * LCD_HEIGHT);
}

void BM_read_bmp_24bit_full_screen(benchmark::State &state)
{
    decode(state, bmp_builder(LCD_WIDTH, LCD_HEIGHT, 24).zero_rows(LCD_HEIGHT).bytes());
}
BENCHMARK(BM_read_bmp_24bit_full_screen);

// A grey ramp of 256 entries and rows that run through it, so the grey and
// mono conversions see every brightness.
void BM_read_bmp_8bit_full_screen(benchmark::State &state)
{
    bmp_builder b(LCD_WIDTH, LCD_HEIGHT, 8);
    for (int i = 0; i < 256; i++) {
        const auto v = static_cast<std::uint8_t>(i);
        b.palette({{v, v, v}});
    }
    std::vector<std::uint8_t> row;
    for (int x = 0; x < LCD_WIDTH; x++)
        row.push_back(static_cast<std::uint8_t>(x % 256));
    // BMP rows are padded to a multiple of 4 bytes: 138 becomes 141 / 4 * 4 = 140.
    row.resize((row.size() + 3) / 4 * 4, 0);
    for (int y = 0; y < LCD_HEIGHT; y++)
        b.raw_row(row);
    decode(state, b.bytes());
}
BENCHMARK(BM_read_bmp_8bit_full_screen);

void BM_read_bmp_1bit_full_screen(benchmark::State &state)
{
    // Zero bits select palette entry 0, so the whole image is black.
    decode(state, bmp_builder(LCD_WIDTH, LCD_HEIGHT, 1)
                      .palette({{0, 0, 0}, {255, 255, 255}})
                      .zero_rows(LCD_HEIGHT)
                      .bytes());
}
BENCHMARK(BM_read_bmp_1bit_full_screen);

}  // namespace
