// What differs between the 25 programs: token numbers in the dump, the
// default descriptions and the hold text, the tag rows each one has or
// lacks, the line and subline bounds, and where the text buffer cuts a long
// theme. Expected values are typed here from the profile tables, not taken
// from the code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace {

struct profile_facts {
    int w, h;
    int lines;
    int text_buffer;
    bool bc, bp, database, rg_xf, vled, art, backdrop;
};

// clang-format off
constexpr int K512 = 524288, M1 = 1048576;
const profile_facts facts[25] = {
    //  W    H  lines  text   bc     bp     db     rg/xf  lh     art    X
    {160, 128,  52, K512,  false, true,  true,  true,  true,  true,  true},   // t01
    {176, 220,  90, K512,  false, true,  true,  true,  true,  true,  true},   // t02
    {240, 320, 130, K512,  true,  true,  true,  true,  true,  true,  true},   // t03
    {220, 176,  72, K512,  true,  true,  true,  true,  true,  true,  true},   // t04
    {132,  80,  34, K512,  false, true,  true,  true,  true,  true,  true},   // t05
    {160, 128,  52, K512,  false, true,  true,  true,  true,  true,  true},   // t06
    {220, 176,  72, K512,  true,  true,  true,  true,  true,  true,  true},   // t07
    {128, 128,  52, K512,  false, true,  true,  true,  true,  true,  true},   // t08
    {320, 240,  98, K512,  true,  true,  true,  true,  true,  true,  true},   // t09
    {176, 132,  54, K512,  false, false, true,  true,  true,  true,  true},   // t10
    {160, 128,  52, K512,  true,  true,  true,  true,  true,  true,  true},   // t11
    {160, 128,  52, K512,  false, true,  true,  true,  true,  true,  true},   // t12
    {138, 110,  46, K512,  true,  true,  true,  true,  true,  true,  true},   // t13
    {160, 128,  52, K512,  false, false, true,  true,  true,  true,  true},   // t14
    {128,  96,  40, K512,  false, true,  true,  true,  true,  true,  true},   // t15
    {160, 128,  52, K512,  true,  true,  true,  true,  true,  true,  true},   // t16
    {320, 240,  98, M1,    false, false, true,  true,  true,  false, true},   // t17
    {220, 176,  72, K512,  false, false, false, true,  true,  false, true},   // t18
    {128,  64,  26, 32768, false, false, true,  true,  true,  false, true},   // t19
    {640, 480, 194, M1,    false, false, true,  true,  true,  false, true},   // t20
    {128,  64,  26, 32768, false, false, true,  true,  true,  false, false},  // t21
    {160, 128,  52, K512,  false, true,  true,  true,  true,  false, false},  // t22
    {128,  64,  26, 65536, false, false, false, true,  true,  false, false},  // t23
    {112,  64,  26, 32768, false, false, true,  false, true,  false, false},  // t24
    {112,  64,  26, 32768, true,  true,  true,  false, false, false, false},  // t25
};
// clang-format on

// Token numbers of the kinds that shift: the profile leaves out the
// replay-gain and crossfade kinds (2, before the conditionals), the database
// kinds (3) and the album-art kinds (2), all before the metadata kinds.
struct numbers {
    int conditional;  // start, option and end follow it
    int database;     // playcount; rating and autoscore follow
    int playback;
    int artist;
    int title;
    int hour_cfg;
    int main_hold;
    int vled;
};
numbers numbers_of(int n)
{
    const profile_facts &f = facts[n - 1];
    const int early = f.rg_xf ? 0 : 2;                    // before kind 17
    const int mid = early + (f.database ? 0 : 3) + (f.art ? 0 : 2);  // before kind 61
    return {37 - early, 41 - early, 74 - mid, 61 - mid, 69 - mid, 20 - early, 75 - mid, 87 - mid};
}

const std::string &id(int n) { return all_profile_ids()[static_cast<std::size_t>(n - 1)]; }

std::string token_line(int i, int type, const std::string &desc, int tabs = 0)
{
    char head[32];
    std::snprintf(head, sizeof head, "[%3d] = (%2d) ", i, type);
    return std::string(static_cast<std::size_t>(tabs), '\t') + head + desc + "\n";
}

// The token lines of a -vvv run.
std::string token_lines(const std::string &out)
{
    std::istringstream in(out);
    std::string lines;
    for (std::string l; std::getline(in, l);)
        if (l.find("] = (") != std::string::npos)
            lines += l + "\n";
    return lines;
}

std::string err_line(int line, const std::string &message)
{
    return "ERR: Failed parsing on line " + std::to_string(line) + " : " + message + "\n";
}

class Profiles : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = scratch_dir(std::string("profiles_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    run_result run_theme(int n, const std::string &theme, const std::string &option = "")
    {
        write_file(dir_ + "/theme.wps", theme);
        std::vector<std::string> args;
        if (!option.empty())
            args.push_back(option);
        args.push_back("theme.wps");
        return run_skinlint(id(n), args, dir_);
    }
    std::string dir_;
};

const std::string CHECKING = "Checking theme.wps...\n";
const std::string PASSED = "WPS parsed OK\n\n";
const std::string FAILED = "WPS parsing failure\n";

TEST_F(Profiles, WorkedExampleNumbersAndViewport)
{
    for (int n = 1; n <= 25; n++) {
        SCOPED_TRACE(id(n));
        const numbers k = numbers_of(n);
        const profile_facts &f = facts[n - 1];
        const std::string want =
            CHECKING + token_line(0, k.conditional, "conditional, 2 options") +
            token_line(1, k.playback, "mode playback") +
            token_line(2, k.conditional + 1, "conditional start, next cond: 4", 1) +
            token_line(3, 3, "String 'Play'", 1) +
            token_line(4, k.conditional + 2, "conditional option, next cond: 6", 1) +
            token_line(5, 3, "String 'Stop'", 1) +
            token_line(6, k.conditional + 3, "conditional end") +
            token_line(7, k.artist, "track artist") + token_line(8, k.title, "track title") +
            "\nNumber of string tokens: 2\n\n"
            "Strings:\n 0: ( 4) 'Play'\n 1: ( 4) 'Stop'\n\n"
            "Number of unique strings: 2 (max: 128)\n"
            "Total string length: 8\n"
            "String buffer used: 10 out of 1024 bytes\n\n"
            "Number of viewports : 1\nvp 0: First line: 0\nvp 0: Last line: 1\n"
            "Number of sublines  : 3\nNumber of tokens    : 9\n\n"
            "Viewport 0 - +0+8 (" +
            std::to_string(f.w) + "x" + std::to_string(f.h - 8) +
            ")\n"
            "Line  0 (num_sublines=1, first_subline=0)\n"
            "    Subline 0: first_token=  0, last_token=  6\n"
            "Line  1 (num_sublines=2, first_subline=1)\n"
            "    Subline 0: first_token=  7, last_token=  7, scrolled\n"
            "    Subline 1: first_token=  8, last_token=  8\n\n" +
            PASSED;
        const run_result r = run_theme(n, "%?mp<Play|Stop>\n%s%ia;%it\n", "-vvv");
        EXPECT_EQ(r.out, want);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Profiles, DefaultDescriptionsAndHoldText)
{
    for (int n = 1; n <= 25; n++) {
        SCOPED_TRACE(id(n));
        const numbers k = numbers_of(n);
        auto fixme = [](int code) { return "FIXME (code: " + std::to_string(code) + ")"; };
        const bool hold_text = n == 17 || n == 20;
        std::string want = token_line(0, k.hour_cfg, fixme(k.hour_cfg)) +
                           token_line(1, k.main_hold, hold_text ? "mode hold" : fixme(k.main_hold));
        want += facts[n - 1].vled ? token_line(2, k.vled, fixme(k.vled))
                                  : token_line(2, 1, "Unknown token");
        const run_result r = run_theme(n, "%cf%mh%lh\n", "-vvv");
        EXPECT_EQ(token_lines(r.out), want);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Profiles, TagRowsThatComeAndGo)
{
    for (int n = 1; n <= 25; n++) {
        SCOPED_TRACE(id(n));
        const profile_facts &f = facts[n - 1];
        const numbers k = numbers_of(n);
        auto row = [](int i, bool present, int type, const char *desc) {
            return present ? token_line(i, type, desc) : token_line(i, 1, "Unknown token");
        };
        const std::string want = row(0, f.bc, 12, "battery charging") +
                                 row(1, f.bp, 11, "battery charger connected") +
                                 row(2, f.database, k.database, "track playcount (database)") +
                                 row(3, f.database, k.database + 1, "track rating (database)") +
                                 row(4, f.database, k.database + 2, "track autoscore (database)") +
                                 row(5, f.rg_xf, 15, "replaygain");
        run_result r = run_theme(n, "%bc%bp%rp%rr%ra%rg\n", "-vvv");
        EXPECT_EQ(token_lines(r.out), want);
        EXPECT_EQ(r.status, 0);

        // Without "xf", %xf is an image declaration that needs a '|'.
        r = run_theme(n, "%xf\n", "-vvv");
        if (f.rg_xf) {
            EXPECT_EQ(token_lines(r.out), token_line(0, 16, "crossfade"));
        } else {
            EXPECT_EQ(r.out.substr(r.out.find("ERR: ")),
                      err_line(1, "ERR: Invalid parameter list for token 0: \"display image\"") +
                          FAILED);
        }
    }
}

TEST_F(Profiles, AlbumArtAndBackdropTags)
{
    for (int n = 1; n <= 25; n++) {
        SCOPED_TRACE(id(n));
        const profile_facts &f = facts[n - 1];

        run_result r = run_theme(n, "%Cl|0|0|c|c|\n");
        EXPECT_EQ(r.out, CHECKING +
                             (f.art ? PASSED
                                    : err_line(1, "ERR: Unexpected conditional char after token 0: "
                                                  "\"Unknown token\"") +
                                          FAILED));
        r = run_theme(n, "%?C<a|b>\n");
        EXPECT_EQ(r.out, CHECKING + (f.art ? PASSED
                                           : err_line(1, "ERR: Conditional syntax error after "
                                                         "token 2: \"String 'a'\"") +
                                                 FAILED));
        // The backdrop is handed on unread, so a missing file passes.
        r = run_theme(n, "%X|none.bmp|\n");
        EXPECT_EQ(r.out, CHECKING + (f.backdrop ? PASSED
                                                : err_line(1, "ERR: Unexpected conditional char "
                                                              "after token 1: \"String "
                                                              "'none.bmp'\"") +
                                                      FAILED));
    }
}

TEST_F(Profiles, LineAndSublineBounds)
{
    auto repeat = [](const std::string &s, int times) {
        std::string out;
        for (int i = 0; i < times; i++)
            out += s;
        return out;
    };
    const std::string limits = "ERR: Limits exceeded";
    for (int n = 1; n <= 25; n++) {
        SCOPED_TRACE(id(n));
        const int L = facts[n - 1].lines;
        EXPECT_EQ(run_theme(n, repeat("a\n", L)).out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, repeat("a\n", L + 1)).out, CHECKING + err_line(L + 1, limits) + FAILED);
        EXPECT_EQ(run_theme(n, repeat("a;b;c\n", L)).out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, repeat("a;b;c\n", L - 1) + "a;b;c;\n").out,
                  CHECKING + err_line(L, limits) + FAILED);
        // At a line end the bound is one subline higher than at ';'.
        const int S = 3 * L;
        EXPECT_EQ(run_theme(n, repeat(";", S - 1) + "\n").out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, repeat(";", S - 1) + "\n\n").out,
                  CHECKING + err_line(2, limits) + FAILED);
    }
}

// A theme longer than the text buffer keeps its first buffer-size - 1
// characters: a first line of B - 2 characters and its line end fill it, so
// the '|' on line 2 is dropped; one character less and the '|' is read.
TEST_F(Profiles, TextBufferCut)
{
    auto theme = [](int first_line_length) {
        return "#" + std::string(static_cast<std::size_t>(first_line_length - 1), 'x') + "\n|\n";
    };
    const std::string bar_on_line_2 =
        CHECKING + err_line(2, "ERR: Unexpected conditional char after token -1: \"No token\"") +
        FAILED;
    for (int n : {19, 21, 23, 24, 25}) {
        SCOPED_TRACE(id(n));
        const int B = facts[n - 1].text_buffer;
        EXPECT_EQ(run_theme(n, theme(B - 2)).out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, theme(B - 3)).out, bar_on_line_2);
        EXPECT_EQ(run_theme(n, theme(B + 10)).out, CHECKING + PASSED);
    }
    // Where the buffer is larger, a theme of that size is read whole.
    for (int n : {1, 17, 22, 23}) {
        SCOPED_TRACE(id(n));
        EXPECT_EQ(run_theme(n, theme(32768 - 2)).out, bar_on_line_2);
    }
}

}  // namespace
