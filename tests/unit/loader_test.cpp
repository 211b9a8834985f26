// The loader on files: the text it assembles in the text buffer (byte-order
// mark, CR, NUL, missing last line end, the cut at the buffer's end), what it
// refuses, the model before and after a load, the bitmap directory, and the
// index functions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "misc.h"
#include "parse_helpers.h"
#include "this_profile.h"

namespace fs = std::filesystem;

namespace {

wps_data &d = model();

// A directory of its own for every test, removed afterwards.
class Loader : public testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(testing::TempDir()) / ("loader_" + std::to_string(getpid())) / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    std::string file(const std::string &name, const std::string &bytes)
    {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    parse_run load(const std::string &path, int verbosity = 0)
    {
        wps_verbose_level = verbosity;
        bool ok = false;
        const std::string out =
            capture_stdout([&] { ok = wps_data_load(&d, &screens[0], path.c_str(), true); });
        wps_verbose_level = 0;
        return {ok, out};
    }

    static std::string text_buffer()
    {
        std::size_t size = 0;
        return static_cast<const char *>(plugin_get_buffer(&size));
    }

    fs::path dir_;
};

TEST_F(Loader, TextAssembly)
{
    using namespace std::string_literals;
    struct {
        const char *name;
        std::string bytes;
        std::string text;
    } const cases[] = {
        {"plain", "a\nb\n", "a\nb\n"},
        {"byte-order mark", "\xEF\xBB\xBF" "a\n", "a\n"},
        {"second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n", "\xEF\xBB\xBF" "a\n"},
        {"two bytes of a mark", "\xEF\xBB", "\xEF\xBB\n"},
        {"one byte of a mark", "\xEF", "\xEF\n"},
        {"mark-like start", "\xEF\xBBx\n", "\xEF\xBBx\n"},
        {"crlf", "a\r\nb\r\n", "a\nb\n"},
        {"nul ends the line's text", "ab\0cd\nef\n"s, "ab\nef\n"},
        {"no last line end", "a\nb", "a\nb\n"},
        {"one empty line", "\n", "\n"},
        {"empty lines", "x\n\n\ny", "x\n\n\ny\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const parse_run r = load(file("t.wps", c.bytes));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(text_buffer(), c.text);
    }
}

TEST_F(Loader, CrLfGivesTheSameModelAsLf)
{
    const std::string lf = load(file("lf.wps", "%?mp<a|b>\n%s%ia;%it\n"), 3).out;
    const std::string crlf = load(file("crlf.wps", "%?mp<a|b>\r\n%s%ia;%it\r\n"), 3).out;
    EXPECT_EQ(crlf, lf);
    EXPECT_NE(lf.find("Number of tokens    : 9\n"), std::string::npos);
}

TEST_F(Loader, NothingToParse)
{
    // An empty file and a lone mark are refused unparsed: no report at all,
    // and the model is left as the default viewport set it.
    for (const std::string bytes : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(bytes.size());
        const parse_run r = load(file("e.wps", bytes), 3);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(d.num_viewports, 0);
        EXPECT_EQ(d.viewports[0].vp.y, 8);
        EXPECT_EQ(d.viewports[0].vp.width, this_profile.main.width);
    }

    const parse_run missing = load((dir_ / "missing.wps").string(), 3);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.out, "");

    // A directory opens but cannot be read.
    const parse_run directory = load(dir_.string(), 3);
    EXPECT_FALSE(directory.ok);
    EXPECT_EQ(directory.out, "");
}

TEST_F(Loader, NullArgumentsLeaveTheModelUntouched)
{
    ASSERT_TRUE(load(file("a.wps", "a;b\n")).ok);
    EXPECT_FALSE(wps_data_load(nullptr, &screens[0], "x", true));
    EXPECT_FALSE(wps_data_load(&d, &screens[0], nullptr, true));
    EXPECT_FALSE(wps_data_load(&d, &screens[0], nullptr, false));
    EXPECT_EQ(d.num_tokens, 2);
    EXPECT_EQ(d.num_sublines, 2);
}

TEST_F(Loader, SuccessfulLoad)
{
    const parse_run r = load(file("ok.wps", "a\nb;c\n"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(d.wps_loaded);
    EXPECT_EQ(d.num_viewports, 1);
    const viewport &vp = d.viewports[0].vp;
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.y, 8);
    EXPECT_EQ(vp.width, this_profile.main.width);
    EXPECT_EQ(vp.height, this_profile.main.height - 8);
    EXPECT_EQ(vp.font, 1);
    EXPECT_EQ(vp.drawmode, 3);
    EXPECT_EQ(vp.fg_pattern, 0u);
    EXPECT_EQ(vp.bg_pattern, 0u);
    EXPECT_EQ(d.viewports[0].first_line, 0);
    EXPECT_EQ(d.viewports[0].last_line, d.num_lines - 1);
    EXPECT_EQ(d.num_lines, 2);
    EXPECT_EQ(d.img_buf_ptr, d.img_buf.data());
    EXPECT_EQ(d.img_buf_free, this_profile.img_buf);
}

TEST_F(Loader, EveryLoadStartsFromAClearedModel)
{
    ASSERT_TRUE(load(file("big.wps", "%?mp<a|b>;x\nyy\n")).ok);
    ASSERT_TRUE(load(file("small.wps", "c\n")).ok);
    EXPECT_EQ(d.num_tokens, 1);
    EXPECT_EQ(d.num_strings, 1);
    EXPECT_EQ(d.num_sublines, 1);
    for (int i = 1; i < 8; i++)
        EXPECT_EQ(d.tokens[i].type, 0) << i;
    EXPECT_EQ(d.strings[1], nullptr);
    EXPECT_EQ(d.sublines[2].first_token_idx, 0);
    EXPECT_EQ(d.lines[1].num_sublines, 0);
}

TEST_F(Loader, FailedParseResetsTheModelAfterItsReport)
{
    const parse_run r = load(file("bad.wps", "abc\n%?ia<x|"), 3);
    EXPECT_FALSE(r.ok);
    // The report saw the tokens as parsed...
    EXPECT_NE(r.out.find("[  0] = ( 3) String 'abc'\n"), std::string::npos);
    EXPECT_NE(r.out.find(err_line(2, unclosed())), std::string::npos);
    // ...and the model is reset afterwards.
    EXPECT_EQ(d.num_tokens, 0);
    EXPECT_EQ(d.num_strings, 0);
    EXPECT_EQ(d.num_lines, 0);
    EXPECT_EQ(d.num_viewports, 0);
    EXPECT_EQ(d.viewports[0].vp.width, 0);
    EXPECT_EQ(d.viewports[0].vp.y, 0);
    EXPECT_EQ(d.img[0].display, -1);
    EXPECT_EQ(d.img[51].num_subimages, 1);
    EXPECT_EQ(d.img_buf_free, this_profile.img_buf);
    EXPECT_FALSE(d.wps_loaded);
}

TEST_F(Loader, RemoteFlagSurvivesTheReset)
{
    if (this_profile.remote.depth == 0)
        GTEST_SKIP() << "no remote display record on this profile";
    d.remote_wps = true;
    const bool ok = load(file("r.wps", "a\n")).ok;
    const bool kept = d.remote_wps;
    d.remote_wps = false;
    EXPECT_TRUE(ok);
    EXPECT_TRUE(kept);
}

TEST_F(Loader, InitSetsOnlyItsOwnFields)
{
    std::memset(static_cast<void *>(&d), 0x5A, sizeof d);
    wps_data_init(&d);
    EXPECT_EQ(d.img_buf_ptr, d.img_buf.data());
    EXPECT_EQ(d.img_buf_free, this_profile.img_buf);
    EXPECT_FALSE(d.wps_sb_tag);
    EXPECT_FALSE(d.show_sb_on_wps);
    EXPECT_FALSE(d.peak_meter_enabled);
    EXPECT_EQ(d.progressbar_count, 0);
    EXPECT_FALSE(d.wps_loaded);
    for (const gui_img &img : d.img) {
        EXPECT_FALSE(img.loaded);
        EXPECT_FALSE(img.always_display);
        EXPECT_EQ(img.display, -1);
        EXPECT_EQ(img.num_subimages, 1);
        EXPECT_EQ(img.x, 0x5A5A);  // position is left as it was
    }
    EXPECT_EQ(d.num_tokens, 0x5A5A5A5A);
    std::memset(static_cast<void *>(&d), 0, sizeof d);
}

// The text buffer keeps buffersize - 1 characters; a line end is added only
// while there is room for it.
TEST_F(Loader, TextCutAtTheEndOfTheBuffer)
{
    const auto B = static_cast<std::size_t>(this_profile.text_buffer);

    // A first line of B - 2 characters and its line end fill the buffer: the
    // second line is dropped.
    parse_run r = load(file("fits.wps", "#" + std::string(B - 3, 'x') + "\n|\n"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(text_buffer().size(), B - 1);
    EXPECT_EQ(text_buffer().back(), '\n');

    // One character shorter, and the '|' of line 2 is kept.
    r = load(file("one_more.wps", "#" + std::string(B - 4, 'x') + "\n|\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, err_line(2, invalid_char(-1, "No token")));
    EXPECT_EQ(text_buffer().size(), B - 1);

    // A longer line is cut and keeps no line end.
    r = load(file("long.wps", "#" + std::string(B + 100, 'x') + "\n|\n"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(text_buffer().size(), B - 1);
    EXPECT_EQ(text_buffer().back(), 'x');

    // A '%' as the buffer's last character covers nothing after it.
    r = load(file("percent.wps", "#" + std::string(B - 4, 'x') + "\n%zz\n"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(text_buffer().back(), '%');
    EXPECT_EQ(d.num_tokens, 1);
    EXPECT_EQ(d.tokens[0].type, WPS_TOKEN_UNKNOWN);
}

TEST_F(Loader, ByteOrderMarkSkip)
{
    struct {
        const char *name;
        std::string bytes;
        off_t position;
    } const cases[] = {
        {"mark only", "\xEF\xBB\xBF", 3},
        {"mark and text", "\xEF\xBB\xBFz", 3},
        {"no mark", "abc", 0},
        {"one byte", "a", 0},
        {"empty", "", 0},
        {"wrong third byte", "\xEF\xBB\xBE", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = open_utf8(file("m.wps", c.bytes).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(lseek(fd, 0, SEEK_CUR), c.position);
        close(fd);
    }
    EXPECT_LT(open_utf8((dir_ / "none").c_str(), O_RDONLY), 0);
}

// The failure line of a bitmap that cannot be read names the path built
// from the theme's path up to its last '.'.
TEST_F(Loader, BitmapDirectoryFromTheThemePath)
{
    const std::string decl = "%xl|a|one.bmp|0|0|\n";
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    struct {
        const char *theme;
        const char *path;
    } const cases[] = {
        {"themes/plain.wps", "themes/plain/one.bmp"},
        {"my.themes/plain", "my/one.bmp"},
        {"themes/a.b.wps", "themes/a.b/one.bmp"},
        {".wps", "/one.bmp"},
        // No '.' at all: the whole path names the directory.
        {"plain", "plain/one.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.theme);
        file(c.theme, decl);
        const parse_run r = load(c.theme);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, std::string("ERR: Failed to load image 0 - ") + c.path + "\n");
        EXPECT_EQ(d.num_tokens, 0);  // reset after the failed bitmap
    }
    // A directory part of 260 characters or more cannot be joined: the
    // bitmap fails with an empty path.
    const std::string deep = std::string(200, 'd') + "/" + std::string(59, 'e');
    file(deep + ".wps", decl);
    EXPECT_EQ(load(deep + ".wps").out, "ERR: Failed to load image 0 - \n");
    // The next load clears the names of the last one.
    EXPECT_TRUE(load(file("plain2.wps", "a\n")).ok);
    fs::current_path(old);
}

TEST_F(Loader, IndexFunctions)
{
    ASSERT_TRUE(load(file("i.wps", "a;b;;c\nd\n")).ok);
    // Line 0 holds sublines 0 to 3, the third one empty; line 1 subline 4.
    EXPECT_EQ(wps_subline_index(&d, 0, 2), 2);
    EXPECT_EQ(wps_subline_index(&d, 1, 0), 4);
    EXPECT_EQ(wps_first_token_index(&d, 0, 2), 2);
    EXPECT_EQ(wps_last_token_index(&d, 0, 2), 1);  // empty: one less than its first
    EXPECT_EQ(wps_last_token_index(&d, 0, 3), 2);
    EXPECT_EQ(wps_last_token_index(&d, 1, 0), d.num_tokens - 1);
}

}  // namespace
