// What differs between the 25 programs: token numbers in the dump, the
// default descriptions and the hold text, the tag rows each one has or
// lacks, the line and subline bounds, and where the text buffer cuts a long
// theme. Expected values come from the tests' own profile table
// (profile_facts.h), not from the code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "profile_facts.h"
#include "runner.h"

namespace {

// Takes the profile number as the tests count it, from 1, and looks the row up in the facts table.
bool has_row(int n, std::string_view name) { return facts::has_row(facts::of(n), name); }

// Token numbers of the kinds that shift, from their t01 numbers.
struct numbers {
    // Start, option and end are k.conditional + 1, + 2 and + 3; with 37 on t01 they are 38, 39 and
    // 40.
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
    // renumbered() lowers a t01 number by the kinds a profile lacks before it. On t24, which has
    // neither "rg" nor "Cl", the conditional drops from 37 to 35 and the title from 69 to 65.
    const auto number = [n](unsigned t01) {
        return static_cast<int>(facts::renumbered(facts::of(n), t01));
    };
    // The order must follow the members of the struct, since this is positional initialisation. A
    // number for a kind the profile lacks, such as vled on t25, means nothing there, so callers
    // test has_row first.
    return {number(37), number(41), number(74), number(61),
            number(69), number(20), number(75), number(87)};
}

// Profiles count from 1 and the vector from 0, so n must lie in 1 to 25; id(1) is "t01".
const std::string &id(int n) { return all_profile_ids()[static_cast<std::size_t>(n - 1)]; }

// Builds one dump line, index padded to three places and type to two: token_line(3, 3, "String
// 'Play'", 1) is a tab, then "[  3] = ( 3) String 'Play'" and a line end. Tabs mark tokens inside
// a conditional.
std::string token_line(int i, int type, const std::string &desc, int tabs = 0)
{
    char head[32];
    std::snprintf(head, sizeof head, "[%3d] = (%2d) ", i, type);
    return std::string(static_cast<std::size_t>(tabs), '\t') + head + desc + "\n";
}

// The token lines of a -vvv run.
std::string token_lines(const std::string &out)
{
    // Picks lines by the "] = (" that token_line also writes, so the string table, viewport part
    // and result line drop out. getline strips each line end, hence the "\n" put back.
    std::istringstream in(out);
    std::string lines;
    for (std::string l; std::getline(in, l);)
        if (l.find("] = (") != std::string::npos)
            lines += l + "\n";
    return lines;
}

// Most messages passed in carry an "ERR: " of their own, so the expected line holds that prefix
// twice.
std::string err_line(int line, const std::string &message)
{
    return "ERR: Failed parsing on line " + std::to_string(line) + " : " + message + "\n";
}

class Profiles : public testing::Test {
protected:
    // The directory is named after the running test, so tests do not overwrite each other's
    // theme.wps. Inside one test all profiles share it.
    void SetUp() override
    {
        dir_ = scratch_dir(std::string("profiles_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Rewrites theme.wps on each call, then runs profile n inside dir_. The theme is named without
    // its path because the program's first line repeats the name, and CHECKING expects plain
    // "theme.wps".
    run_result run_theme(int n, const std::string &theme, const std::string &option = "")
    {
        write_file(dir_ + "/theme.wps", theme);
        std::vector<std::string> args;
        // An empty option is left out altogether; pushed, it would reach the program as an empty
        // argument.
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
        const facts::display &main_display = facts::of(n).main;
        // "next cond" is the index of the token where the next branch begins or the conditional
        // ends: 4 is the option, 6 the end. %s gets no token of its own but shows up as "scrolled"
        // on its subline. The two strings have 8 characters and use 10 bytes, one extra each. The
        // viewport starts 8 pixels down, so t01 with its height of 128 expects 160x120.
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
            std::to_string(main_display.width) + "x" + std::to_string(main_display.height - 8) +
            ")\n"
            "Line  0 (num_sublines=1, first_subline=0)\n"
            "    Subline 0: first_token=  0, last_token=  6\n"
            "Line  1 (num_sublines=2, first_subline=1)\n"
            "    Subline 0: first_token=  7, last_token=  7, scrolled\n"
            "    Subline 1: first_token=  8, last_token=  8\n\n" +
            PASSED;
        // Compares the complete output, so an added, lost or reordered line anywhere in the dump
        // fails the test.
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
        // The default description repeats the token's own number, so a shifted kind must change in
        // both places of the line.
        auto fixme = [](int code) { return "FIXME (code: " + std::to_string(code) + ")"; };
        const bool hold_text = facts::of(n).hold_text;
        std::string want = token_line(0, k.hour_cfg, fixme(k.hour_cfg)) +
                           token_line(1, k.main_hold, hold_text ? "mode hold" : fixme(k.main_hold));
        // A tag without a row still takes a token slot, as type 1, and the theme still passes with
        // status 0. Only t25 lacks "lh".
        want += has_row(n, "lh") ? token_line(2, k.vled, fixme(k.vled))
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
        const numbers k = numbers_of(n);
        // An absent tag keeps its index i and becomes type 1, so the tokens after it stay at the
        // same indices on every profile.
        auto row = [](int i, bool present, int type, const char *desc) {
            return present ? token_line(i, type, desc) : token_line(i, 1, "Unknown token");
        };
        // Types 11, 12 and 15 are written as plain numbers because no kind that can be missing
        // comes before them; the first such group starts at 15. The database kinds start at 41,
        // after that group, and so come from k.
        const std::string want =
            row(0, has_row(n, "bc"), 12, "battery charging") +
            row(1, has_row(n, "bp"), 11, "battery charger connected") +
            row(2, has_row(n, "rp"), k.database, "track playcount (database)") +
            row(3, has_row(n, "rr"), k.database + 1, "track rating (database)") +
            row(4, has_row(n, "ra"), k.database + 2, "track autoscore (database)") +
            row(5, has_row(n, "rg"), 15, "replaygain");
        run_result r = run_theme(n, "%bc%bp%rp%rr%ra%rg\n", "-vvv");
        EXPECT_EQ(token_lines(r.out), want);
        EXPECT_EQ(r.status, 0);

        // Without "xf", %xf is an image declaration that needs a '|'.
        r = run_theme(n, "%xf\n", "-vvv");
        // The 16 needs no renumbering: the profiles that lack "rg", which would shift it, lack
        // "xf" as well.
        if (has_row(n, "xf")) {
            EXPECT_EQ(token_lines(r.out), token_line(0, 16, "crossfade"));
        } else {
            // Cuts off whatever -vvv prints before the first error and compares the rest to its
            // end, so nothing may follow the failure line.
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
        // The errors expected without these rows fit an unknown tag that uses up two characters
        // after the '%': "Cl", "C<" and "X|".
        const bool art = facts::of(n).albumart;

        run_result r = run_theme(n, "%Cl|0|0|c|c|\n");
        EXPECT_EQ(r.out, CHECKING +
                             (art ? PASSED
                                    : err_line(1, "ERR: Unexpected conditional char after token 0: "
                                                  "\"Unknown token\"") +
                                          FAILED));
        // In the worked example the first branch's text is token 3, after a conditional start.
        // Here 'a' is token 2, so no start token came before it.
        r = run_theme(n, "%?C<a|b>\n");
        EXPECT_EQ(r.out, CHECKING + (art ? PASSED
                                           : err_line(1, "ERR: Conditional syntax error after "
                                                         "token 2: \"String 'a'\"") +
                                                 FAILED));
        // The backdrop is handed on unread, so a missing file passes.
        r = run_theme(n, "%X|none.bmp|\n");
        // Without the row the first '|' raises no error; the second one does, after 'none.bmp' has
        // become token 1.
        EXPECT_EQ(r.out, CHECKING + (has_row(n, "X") ? PASSED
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
        const int L = facts::of(n).lines;
        EXPECT_EQ(run_theme(n, repeat("a\n", L)).out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, repeat("a\n", L + 1)).out, CHECKING + err_line(L + 1, limits) + FAILED);
        // Three sublines on each line use up both bounds at once, as sublines is three times lines
        // in every table row: 52 * 3 = 156 on t01.
        EXPECT_EQ(run_theme(n, repeat("a;b;c\n", L)).out, CHECKING + PASSED);
        // The trailing ';' on the last permitted line opens one subline more than the bound, 157
        // on t01, so the error names line L.
        EXPECT_EQ(run_theme(n, repeat("a;b;c\n", L - 1) + "a;b;c;\n").out,
                  CHECKING + err_line(L, limits) + FAILED);
        // At a line end the bound is one subline higher than at ';'.
        const int S = facts::of(n).sublines;
        EXPECT_EQ(run_theme(n, repeat(";", S - 1) + "\n").out, CHECKING + PASSED);
        // The added empty line needs a subline beyond S. The line bound cannot be the cause, since
        // the smallest L is 26.
        EXPECT_EQ(run_theme(n, repeat(";", S - 1) + "\n\n").out,
                  CHECKING + err_line(2, limits) + FAILED);
    }
}

// A theme longer than the text buffer keeps its first buffer-size - 1
// characters: a first line of B - 2 characters and its line end fill it, so
// the '|' on line 2 is dropped; one character less and the '|' is read.
TEST_F(Profiles, TextBufferCut)
{
    // first_line_length counts the '#' but not the line end, and must be at least 1.
    auto theme = [](int first_line_length) {
        return "#" + std::string(static_cast<std::size_t>(first_line_length - 1), 'x') + "\n|\n";
    };
    // Token -1 shows that the '#' line left no token behind, however long it was.
    const std::string bar_on_line_2 =
        CHECKING + err_line(2, "ERR: Unexpected conditional char after token -1: \"No token\"") +
        FAILED;
    // The program reads a byte per call: themes of the larger buffers run long.
    constexpr int SMALL = 65536;
    for (int n = 1; n <= 25; n++) {
        const int B = facts::of(n).text_buffer;
        if (B > SMALL)
            continue;
        SCOPED_TRACE(id(n));
        // With B = 32768, 32766 characters and the line end make 32767, all that is kept.
        EXPECT_EQ(run_theme(n, theme(B - 2)).out, CHECKING + PASSED);
        EXPECT_EQ(run_theme(n, theme(B - 3)).out, bar_on_line_2);
        // Here the cut falls inside the first line, so its line end is lost too and the theme must
        // still pass.
        EXPECT_EQ(run_theme(n, theme(B + 10)).out, CHECKING + PASSED);
    }
    // Where the buffer is larger, a theme of the smallest buffer's size is
    // read whole.
    for (int n = 1; n <= 25; n++) {
        // t23, with 65536 bytes, goes through both loops; the '|' is character 32768, the first
        // one the smallest buffer would drop.
        if (facts::of(n).text_buffer <= 32768)
            continue;
        SCOPED_TRACE(id(n));
        EXPECT_EQ(run_theme(n, theme(32768 - 2)).out, bar_on_line_2);
    }
}

}  // namespace
