// Writes the seed corpus of the BMP fuzz targets into the first directory
// named on the command line: one small file of each depth and compression
// the reader tells apart, each prefixed as the target reads its input (one
// byte of format request, four bytes of maxsize, little-endian). With a
// second directory, also writes seeds of the whole-theme target there: a
// theme that declares images, then its bitmap files after separators.
#include <cstdio>
#include <string>

#include "bmp_builder.h"

namespace {

void write(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void seed(const std::string &dir, const char *name, const bmp_builder &b)
{
    std::string bytes;
    bytes += '\x02';                               // FORMAT_ANY
    bytes += std::string("\x00\x00\x10\x00", 4);  // maxsize 1 MiB
    bytes += b.bytes();
    write(dir + "/" + name, bytes);
}

constexpr const char *separator = "\n--bmp--\n";

const bmp_colour black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_bmp_seeds BMP_DIR [THEME_LOAD_DIR]\n");
        return 1;
    }
    const std::string dir = argv[1];
    seed(dir, "mono_9x2.bmp",
         bmp_builder(9, 2, 1).palette({black, white}).row_indices({1, 0, 1, 0, 1, 0, 1, 0, 1})
             .row_indices({0, 1, 0, 1, 0, 1, 0, 1, 0}));
    seed(dir, "pal4_3x2_topdown.bmp",
         bmp_builder(3, -2, 4).palette({black, white, red, blue}).row_indices({0, 1, 2})
             .row_indices({3, 2, 1}));
    seed(dir, "pal8_5x1.bmp",
         bmp_builder(5, 1, 8).clr_used(3).palette({black, red, blue}).row_indices({0, 1, 2, 1, 0}));
    seed(dir, "rgb555_2x2.bmp",
         bmp_builder(2, 2, 16).row_words({0x7C00, 0x03E0}).row_words({0x001F, 0x7FFF}));
    seed(dir, "rgb565_masks_2x1.bmp",
         bmp_builder(2, 1, 16).compression(3).masks(0xF800, 0x07E0, 0x001F)
             .row_words({0xF800, 0x07E0}));
    seed(dir, "rgb24_2x2.bmp",
         bmp_builder(2, 2, 24).row_rgb({red, blue}).row_rgb({white, black}));
    seed(dir, "rgb32_masks_2x1.bmp",
         bmp_builder(2, 1, 32).compression(3).masks(0x00FF0000, 0x0000FF00, 0x000000FF)
             .row_rgb({red, white}));
    seed(dir, "rle8_refused.bmp",
         bmp_builder(2, 1, 8).compression(1).palette({black, white}).raw_row({0, 1, 0, 0}));
    if (argc == 3) {
        const std::string load = argv[2];
        const std::string mono = bmp_builder(8, 8, 1).palette({black, white}).zero_rows(8).bytes();
        const std::string rgb = bmp_builder(4, 4, 24).zero_rows(4).bytes();
        write(load + "/images.wps", "%xl|a|a.bmp|0|0|\n%xl|B|b.bmp|0|0|2|\n%xda%xdBb\n" +
                                        std::string(separator) + mono + separator + rgb);
        write(load + "/bars.wps", "%pb|c.bmp|0|0|10|4|\n%X|a.bmp|\n%x|d|b.bmp|1|1|\n" +
                                      std::string(separator) + rgb + separator + mono +
                                      separator + rgb);
    }
    return 0;
}
