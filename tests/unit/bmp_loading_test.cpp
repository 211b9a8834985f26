// Loading a theme's bitmaps into the model: where each one lands in the
// image buffer, the flags and sub-image heights it sets, and the reset after
// a failure. Themes and bitmaps are written to a temporary directory and
// loaded through wps_data_load as the front end does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"
#include "this_profile.h"

namespace {

namespace fs = std::filesystem;

wps_data &model()
{
    static wps_data data;
    return data;
}

const bmp_colour BLACK{0, 0, 0}, WHITE{255, 255, 255};

class BmpLoading : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(testing::TempDir()) / ("bmp-loading-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "theme");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void bitmap(const std::string &name, const std::string &bytes) { write(dir_ / "theme" / name, bytes); }

    // Loads a theme of `text`; returns the result and keeps the output.
    bool load(const std::string &text)
    {
        const fs::path theme = dir_ / "theme.wps";
        write(theme, text);
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        const bool ok = wps_data_load(&model(), &screens[0], theme.c_str(), true);
        std::fflush(stdout);
        out_ = testing::internal::GetCapturedStdout();
        return ok;
    }

    // Offset of a bitmap's pixels in the image buffer.
    static long offset(const struct bitmap &bm) { return bm.data - model().img_buf.data(); }

    fs::path dir_;
    std::string out_;

private:
    static void write(const fs::path &path, const std::string &bytes)
    {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// A 1-bit image of w x h, all black: w * ((h + 7) / 8) bytes in mono.
std::string one_bit(int w, int h)
{
    return bmp_builder(w, h, 1).palette({BLACK, WHITE}).zero_rows(h).bytes();
}

// Bytes of a 2 x 2 image in the profile's native layout.
constexpr long native_2x2()
{
    switch (LCD_PIXEL_LAYOUT) {
    case LAYOUT_RGB565:
    case LAYOUT_RGB565_SWAPPED:
        return 8;
    case LAYOUT_GREY2_INTERLEAVED:
        return 4;
    default:
        return 2;
    }
}

TEST_F(BmpLoading, BitmapsArePackedInSlotOrder)
{
    bitmap("three.bmp", one_bit(3, 8));  // 3 bytes, odd
    bitmap("colour.bmp", bmp_builder(2, 2, 24).zero_rows(2).bytes());
    bitmap("tall.bmp", one_bit(2, 32));  // 8 bytes
    bitmap("bar.bmp", one_bit(4, 8));    // 4 bytes
    // Declared out of slot order; image d is the same file as a.
    ASSERT_TRUE(load("%pb|-|0|0|10|5|\n"
                     "%pb|bar.bmp|0|0|10|5|\n"
                     "%xl|d|three.bmp|0|0|\n"
                     "%xl|c|tall.bmp|0|0|3|\n"
                     "%xl|b|colour.bmp|0|0|\n"
                     "%xl|a|three.bmp|0|0|\n"
                     "text\n"));
    EXPECT_EQ(out_, "");

    const wps_data &d = model();
    // Depth 16 keeps every bitmap at an even offset; the others pack
    // tightly, so on depth 2 image b, 16-bit units on t15, starts at an odd
    // address.
    const auto even = [](long n) { return LCD_DEPTH == 16 ? n + n % 2 : n; };
    const long b = even(3), c = b + even(native_2x2()), dd = c + 8, bar = dd + even(3), end = bar + 4;
    EXPECT_EQ(offset(d.img[0].bm), 0);
    EXPECT_EQ(offset(d.img[1].bm), b);
    EXPECT_EQ(offset(d.img[2].bm), c);
    EXPECT_EQ(offset(d.img[3].bm), dd);
    EXPECT_EQ(offset(d.progressbar[1].bm), bar);
    EXPECT_EQ(d.img_buf_ptr - d.img_buf.data(), end);
    EXPECT_EQ(d.img_buf_free, this_profile.img_buf - end);

    EXPECT_TRUE(d.img[0].loaded && d.img[1].loaded && d.img[2].loaded && d.img[3].loaded);
    EXPECT_FALSE(d.img[4].loaded);
    EXPECT_FALSE(d.progressbar[0].have_bitmap_pb);
    EXPECT_TRUE(d.progressbar[1].have_bitmap_pb);

    EXPECT_EQ(d.img[2].bm.width, 2);
    EXPECT_EQ(d.img[2].bm.height, 32);
    EXPECT_EQ(d.img[2].subimage_height, 10);  // 32 / 3, rounded down
    EXPECT_EQ(d.img[0].subimage_height, 8);
    if constexpr (LCD_DEPTH > 1) {
        EXPECT_EQ(d.img[0].bm.format, FORMAT_MONO);
        EXPECT_EQ(d.img[1].bm.format, FORMAT_NATIVE);
    }
}

TEST_F(BmpLoading, FailureResetsTheModel)
{
    bitmap("good.bmp", one_bit(8, 8));
    EXPECT_FALSE(load("%xl|a|good.bmp|0|0|\n%xl|b|absent.bmp|0|0|\ntext\n"));
    EXPECT_EQ(out_, "ERR: Failed to load image 1 - " + (dir_ / "theme" / "absent.bmp").string() + "\n");

    const wps_data &d = model();
    EXPECT_EQ(d.img_buf_ptr, d.img_buf.data());
    EXPECT_EQ(d.img_buf_free, this_profile.img_buf);
    EXPECT_FALSE(d.img[0].loaded);
    EXPECT_EQ(d.img[0].bm.data, nullptr);
    EXPECT_EQ(d.img_buf[0], 0);  // the pixels of image a are cleared too
}

}  // namespace
