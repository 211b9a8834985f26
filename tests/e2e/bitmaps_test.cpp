// Themes that declare bitmaps, run through every deliverable: what loads,
// what fails, and the slot number and path that the failure line names. The
// themes and their BMP files are generated into a scratch directory per test
// and profile; a theme "theme.wps" reads its bitmaps from "theme/".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "bmp_builder.h"
#include "profile_facts.h"
#include "runner.h"

namespace {

// The figures of each profile's main display that decide what fits.
struct display {
    int w, h, depth, img_buf;
};

display display_of(const std::string &id)
{
    const facts::profile_fact &p = facts::of(std::stoi(id.substr(1)));
    return {p.main.width, p.main.height, p.main.depth, p.img_buf};
}

const bmp_colour BLACK{0, 0, 0}, WHITE{255, 255, 255};

struct fixture {
    std::string name;   // file name in the bitmap directory
    std::string bytes;  // its contents
};

// A scratch directory holding `theme_name`.wps with `text` and its bitmap
// directory with `files`.
std::string make_theme(const std::string &test, const std::string &text,
                       const std::vector<fixture> &files, const std::string &theme_name = "theme")
{
    const std::string dir = scratch_dir("bitmaps-" + test);
    write_file(dir + "/" + theme_name + ".wps", text);
    mkdir((dir + "/" + theme_name).c_str(), 0755);
    for (const fixture &f : files)
        write_file(dir + "/" + theme_name + "/" + f.name, f.bytes);
    return dir;
}

std::string passed(const std::string &theme = "theme")
{
    return "Checking " + theme + ".wps...\nWPS parsed OK\n\n";
}

std::string failed(int slot, const std::string &path, const std::string &theme = "theme")
{
    return "Checking " + theme + ".wps...\nERR: Failed to load image " + std::to_string(slot) + " - " +
           path + "\nWPS parsing failure\n";
}

void expect_run(const std::string &id, const std::string &dir, const std::string &want_out,
                int want_status, const std::string &theme = "theme")
{
    const run_result r = run_skinlint(id, {theme + ".wps"}, dir);
    EXPECT_EQ(r.out, want_out) << id;
    EXPECT_EQ(r.status, want_status) << id;
}

// Small valid files of each accepted kind.
std::string mono_8x8()
{
    bmp_builder b(8, 8, 1);
    b.palette({BLACK, WHITE});
    for (int i = 0; i < 8; i++)
        b.row_indices({0, 1, 0, 1, 0, 1, 0, 1});
    return b.bytes();
}

std::string colour_16x16()
{
    bmp_builder b(16, -16, 24);
    for (int i = 0; i < 16; i++)
        b.row_rgb({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, WHITE, BLACK, {128, 128, 128}, {1, 2, 3},
                   {200, 100, 50}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, WHITE, BLACK,
                   {128, 128, 128}, {1, 2, 3}, {200, 100, 50}});
    return b.bytes();
}

std::string palette_5x3()
{
    bmp_builder b(5, 3, 4);
    b.clr_used(3).palette({BLACK, WHITE, {255, 0, 0}});
    for (int i = 0; i < 3; i++)
        b.row_indices({0, 1, 2, 1, 0});
    return b.bytes();
}

std::string words_50x4()
{
    bmp_builder b(50, 4, 16);
    b.compression(3).masks(0xF800, 0x07E0, 0x001F).zero_rows(4);
    return b.bytes();
}

std::string one_pixel() { return bmp_builder(1, 1, 1).palette({BLACK, WHITE}).row_indices({1}).bytes(); }

TEST(Bitmaps, ThemeWithImagesPassesOnEveryProfile)
{
    const std::string declarations = "%xl|a|mono.bmp|0|0|\n"
                                     "%xl|B|colour.bmp|0|0|2|\n"
                                     "%x|c|palette.bmp|4|4|\n"
                                     "%pb|bar.bmp|0|20|50|4|\n"
                                     "%pb|-|0|30|50|4|\n"
                                     "%xda%xdBb\n";
    const std::vector<fixture> files = {{"mono.bmp", mono_8x8()},
                                        {"colour.bmp", colour_16x16()},
                                        {"palette.bmp", palette_5x3()},
                                        {"bar.bmp", words_50x4()}};
    for (const std::string &id : all_profile_ids()) {
        expect_run(id, make_theme("images-" + id, declarations, files), passed(), 0);
        // A backdrop is handed on, not read: a missing one passes.
        if (display_of(id).depth > 1)
            expect_run(id, make_theme("backdrop-" + id, declarations + "%X|no-such-backdrop.bmp|\n", files),
                       passed(), 0);
    }
}

struct failure_case {
    const char *what;
    std::string text;
    std::vector<fixture> files;
    int slot;
    std::string path;
};

TEST(Bitmaps, FailuresNameTheirSlotAndPath)
{
    const std::string long_name(249, 'n');
    const std::vector<failure_case> cases = {
        {"missing file", "%xl|a|absent.bmp|0|0|\n", {}, 0, "theme/absent.bmp"},
        {"letter A is slot 26", "%xl|A|absent.bmp|0|0|\n", {}, 26, "theme/absent.bmp"},
        {"slot order, not declaration order",
         "%xl|A|absent-A.bmp|0|0|\n%xl|b|absent-b.bmp|0|0|\n", {}, 1, "theme/absent-b.bmp"},
        {"images before the failure load",
         "%xl|a|good.bmp|0|0|\n%xl|b|good.bmp|0|0|\n%xl|z|absent.bmp|0|0|\n",
         {{"good.bmp", mono_8x8()}}, 25, "theme/absent.bmp"},
        {"run-length bitmap", "%xl|c|rle.bmp|0|0|\n",
         {{"rle.bmp", bmp_builder(4, 4, 8).compression(1).palette({BLACK, WHITE}).clr_used(2)
                          .raw_row({4, 0, 4, 1, 0, 1}).bytes()}},
         2, "theme/rle.bmp"},
        {"truncated row", "%xl|Z|short.bmp|0|0|\n",
         {{"short.bmp", bmp_builder(4, 2, 24).zero_rows(2).bytes().substr(0, 54 + 12 + 11)}}, 51,
         "theme/short.bmp"},
        {"zero width", "%xl|a|empty.bmp|0|0|\n", {{"empty.bmp", bmp_builder(0, 5, 24).bytes()}}, 0,
         "theme/empty.bmp"},
        {"zero height", "%xl|a|empty.bmp|0|0|\n", {{"empty.bmp", bmp_builder(5, 0, 24).bytes()}}, 0,
         "theme/empty.bmp"},
        {"not even a header", "%xl|a|text.bmp|0|0|\n", {{"text.bmp", "not a bitmap\n"}}, 0,
         "theme/text.bmp"},
        {"second progress bar is slot 53", "%pb|-|0|0|10|5|\n%pb|bar2.bmp|0|0|10|5|\n", {}, 53,
         "theme/bar2.bmp"},
        {"third progress bar is slot 54", "%pb\n%pb\n%pb|bar3.bmp|0|0|10|5|\n", {}, 54,
         "theme/bar3.bmp"},
        // The name is refused before its length is joined to the directory,
        // so the open fails on an empty path although the file exists.
        {"name of 249 characters", "%xl|a|" + long_name + "|0|0|\n", {{long_name, one_pixel()}}, 0, ""},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string &id : all_profile_ids()) {
            const std::string dir = make_theme("failure-" + id, c.text + "text\n", c.files);
            expect_run(id, dir, failed(c.slot, c.path), 3);
        }
    }
}

TEST(Bitmaps, LongNamesAndPaths)
{
    // A 248-character name under directories of several lengths: the joined
    // path (directory, "/", name and its NUL) must fit in 260 characters, or
    // the open fails on an empty path.
    const std::string name(248, 'n');
    const std::string text = "%xl|a|" + name + "|0|0|\ntext\n";
    const struct {
        std::string dir;
        bool fits;
    } cases[] = {
        {"theme", true},          // 255
        {"ten-chars_", true},     // 260: exactly the buffer
        {"eleven-char", false},   // 261: one past it
        {"twelve-chars", false},  // 262
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dir);
        ASSERT_EQ(c.dir.size() + 1 + name.size() + 1 <= 260, c.fits);
        for (const std::string &id : all_profile_ids()) {
            const std::string dir = make_theme("path-" + c.dir + "-" + id, text, {{name, one_pixel()}}, c.dir);
            if (c.fits)
                expect_run(id, dir, passed(c.dir), 0, c.dir);
            else
                expect_run(id, dir, failed(0, "", c.dir), 3, c.dir);
        }
    }
}

TEST(Bitmaps, WidthOfTheDisplay)
{
    for (const std::string &id : all_profile_ids()) {
        const int w = display_of(id).w;
        const std::vector<fixture> files = {
            {"full.bmp", bmp_builder(w, 1, 1).palette({BLACK, WHITE}).zero_rows(1).bytes()},
            {"wider.bmp", bmp_builder(w + 1, 1, 1).palette({BLACK, WHITE}).zero_rows(1).bytes()}};
        expect_run(id, make_theme("width-" + id, "%xl|a|full.bmp|0|0|\ntext\n", files), passed(), 0);
        expect_run(id, make_theme("wider-" + id, "%xl|a|full.bmp|0|0|\n%xl|b|wider.bmp|0|0|\ntext\n", files),
                   failed(1, "theme/wider.bmp"), 3);
    }
}

// One-bit images that together take exactly `bytes` bytes of the image
// buffer, in slots a and b: a display-wide image of whole 8-row units, then,
// for what is left, a 1-pixel-wide one. The display width is even on every
// profile, so both sizes are even and no rounding adds to them.
struct filler {
    std::string text;
    std::vector<fixture> files;
};

filler fill(const display &d, int bytes)
{
    const int unit_rows = bytes / d.w, rest = bytes % d.w;
    filler f;
    f.text = "%xl|a|fill-a.bmp|0|0|\n";
    f.files.push_back({"fill-a.bmp", bmp_builder(d.w, 8 * unit_rows, 1).palette({BLACK, WHITE})
                                         .zero_rows(8 * unit_rows).bytes()});
    if (rest > 0) {
        f.text += "%xl|b|fill-b.bmp|0|0|\n";
        f.files.push_back({"fill-b.bmp", bmp_builder(1, 8 * rest, 1).palette({BLACK, WHITE})
                                             .zero_rows(8 * rest).bytes()});
    }
    f.files.push_back({"dot.bmp", one_pixel()});
    return f;
}

TEST(Bitmaps, ImageBufferFillsExactly)
{
    for (const std::string &id : all_profile_ids()) {
        const filler f = fill(display_of(id), display_of(id).img_buf);
        expect_run(id, make_theme("full-" + id, f.text + "text\n", f.files), passed(), 0);
        // One byte more fails at the slot that needs it.
        expect_run(id, make_theme("over-" + id, f.text + "%xl|Q|dot.bmp|0|0|\ntext\n", f.files),
                   failed(42, "theme/dot.bmp"), 3);
    }
}

// With two bytes left, a 1 x 1 one-bit image (1 byte) takes both of them on
// the 16-bit displays, which keep every image at an even offset, and one
// elsewhere: the third such image fails on depth 16, the fourth elsewhere.
TEST(Bitmaps, OddSizesRoundUpOnSixteenBitDisplays)
{
    for (const std::string &id : all_profile_ids()) {
        const display &d = display_of(id);
        const filler f = fill(d, d.img_buf - 2);
        const std::string text = f.text + "%xl|A|dot.bmp|0|0|\n%xl|B|dot.bmp|0|0|\n%xl|C|dot.bmp|0|0|\ntext\n";
        expect_run(id, make_theme("round-" + id, text, f.files),
                   failed(d.depth == 16 ? 27 : 28, "theme/dot.bmp"), 3);
    }
}

}  // namespace
