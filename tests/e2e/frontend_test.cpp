// The front end as a user meets it: the usage text, the option and its run of
// 'v', the open test, the per-file loop with its verdicts and exit statuses,
// and bad input files that must fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"

namespace {

const std::string USAGE =
    "Usage: skinlint [OPTIONS] filename.wps [filename2.wps]...\n"
    "\n"
    "OPTIONS:\n"
    "\t-v\t\tverbose\n"
    "\t-vv\t\tmore verbose\n"
    "\t-vvv\t\tvery verbose\n"
    "\t-h,\t--help\tshow this message\n";

std::string checking(const std::string &name) { return "Checking " + name + "...\n"; }
const std::string PASSED = "WPS parsed OK\n\n";
const std::string FAILED = "WPS parsing failure\n";

// The -v report of the one-line theme "a".
const std::string A_AT_V =
    "\n"
    "Number of string tokens: 1\n"
    "\n"
    "Number of unique strings: 1 (max: 128)\n"
    "Total string length: 1\n"
    "String buffer used: 2 out of 1024 bytes\n"
    "\n"
    "Number of viewports : 1\n"
    "vp 0: First line: 0\n"
    "vp 0: Last line: 0\n"
    "Number of sublines  : 1\n"
    "Number of tokens    : 1\n"
    "\n";

class FrontEnd : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = scratch_dir(std::string("frontend_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
        write_file(dir_ + "/a.wps", "a\n");
        write_file(dir_ + "/b.wps", "%ia\n");
        write_file(dir_ + "/bad.wps", "x|\n");
    }
    run_result run(const std::vector<std::string> &args, const std::string &profile = "t01")
    {
        return run_skinlint(profile, args, dir_);
    }
    std::string dir_;
};

TEST_F(FrontEnd, UsageText)
{
    struct {
        std::vector<std::string> args;
    } const cases[] = {
        {{}},
        {{"-h"}},
        {{"--help"}},
        {{"-h", "a.wps"}},        // no file is read
        {{"--help", "missing.wps"}},
        {{"-v"}},                 // an option with no file after it
        {{"-vvv"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, USAGE);
        EXPECT_EQ(r.status, 1);
    }
    // The same text and status on every profile.
    for (const std::string &id : all_profile_ids()) {
        const run_result r = run({}, id);
        EXPECT_EQ(r.out, USAGE) << id;
        EXPECT_EQ(r.status, 1) << id;
    }
}

TEST_F(FrontEnd, RunOfVAfterTheDash)
{
    // Any first argument that begins with '-' is the option; only the 'v'
    // letters right after the '-' count.
    struct {
        const char *option;
        int verbosity;
    } const cases[] = {
        {"-", 0}, {"-x", 0}, {"--verbose", 0}, {"-help", 0}, {"-hv", 0},
        {"-v", 1}, {"-vxv", 1}, {"-vv", 2}, {"-vvvv", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const run_result r = run({c.option, "a.wps"});
        EXPECT_EQ(r.status, 0);
        if (c.verbosity <= 1) {
            EXPECT_EQ(r.out, checking("a.wps") + (c.verbosity == 1 ? A_AT_V : "") + PASSED);
        }
        // Level 2 adds the string list, level 3 and above the token list.
        EXPECT_EQ(r.out.find("Strings:\n") != std::string::npos, c.verbosity >= 2);
        EXPECT_EQ(r.out.find("[  0] = ") != std::string::npos, c.verbosity >= 3);
    }
}

TEST_F(FrontEnd, OpenTestOfTheFirstFileName)
{
    struct {
        std::vector<std::string> args;
        std::string out;
    } const cases[] = {
        {{"missing.wps"}, "Failed to open missing.wps\n"},
        {{"-v", "missing.wps"}, "Failed to open missing.wps\n"},
        // Only the first argument is an option: the second -v is a file name.
        {{"-v", "-v", "a.wps"}, "Failed to open -v\n"},
        // Only the first name is tested before the loop.
        {{"missing.wps", "a.wps"}, "Failed to open missing.wps\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 2);
    }
}

TEST_F(FrontEnd, FilesInTurn)
{
    struct {
        std::vector<std::string> args;
        std::string out;
        int status;
    } const cases[] = {
        {{"a.wps", "b.wps"}, checking("a.wps") + PASSED + checking("b.wps") + PASSED, 0},
        {{"a.wps", "-v"}, checking("a.wps") + PASSED + checking("-v") + FAILED, 3},
        {{"a.wps", "missing.wps", "b.wps"},
         checking("a.wps") + PASSED + checking("missing.wps") + FAILED, 3},
        // The first failure ends the run: later files are not looked at.
        {{"bad.wps", "a.wps"},
         checking("bad.wps") +
             "ERR: Failed parsing on line 1 : ERR: Unexpected conditional char after token 0: "
             "\"String 'x'\"\n" +
             FAILED,
         3},
        // The option applies to every file.
        {{"-v", "a.wps", "a.wps"},
         checking("a.wps") + A_AT_V + PASSED + checking("a.wps") + A_AT_V + PASSED, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST_F(FrontEnd, InputThatFailsWithoutAReport)
{
    // These pass the open test but hold nothing to parse: only the verdict.
    using namespace std::string_literals;
    write_file(dir_ + "/empty.wps", "");
    write_file(dir_ + "/bom.wps", "\xEF\xBB\xBF");
    scratch_dir("frontend_InputThatFailsWithoutAReport/dir.wps");
    for (const char *name : {"empty.wps", "bom.wps", "dir.wps"}) {
        SCOPED_TRACE(name);
        const run_result r = run({"-vvv", name});
        EXPECT_EQ(r.out, checking(name) + FAILED);
        EXPECT_EQ(r.status, 3);
    }
    // Also when an empty file follows a good one.
    const run_result r = run({"a.wps", "empty.wps", "b.wps"});
    EXPECT_EQ(r.out, checking("a.wps") + PASSED + checking("empty.wps") + FAILED);
    EXPECT_EQ(r.status, 3);
}

TEST_F(FrontEnd, LineEndsAndOddBytesReadAsTheSameTheme)
{
    using namespace std::string_literals;
    const std::string theme = "%?mp<Play|Stop>\n%s%ia;%it\n";
    write_file(dir_ + "/lf.wps", theme);
    write_file(dir_ + "/crlf.wps", "%?mp<Play|Stop>\r\n%s%ia;%it\r\n");
    write_file(dir_ + "/bom_crlf.wps", "\xEF\xBB\xBF%?mp<Play|Stop>\r\n%s%ia;%it\r\n");
    write_file(dir_ + "/no_last_lf.wps", "%?mp<Play|Stop>\n%s%ia;%it");
    // A NUL ends the text of its line; the rest of that line is dropped.
    write_file(dir_ + "/nul.wps", "%?mp<Play|Stop>\0|||\n%s%ia;%it\n"s);

    const std::string want = run({"-vvv", "lf.wps"}).out.substr(checking("lf.wps").size());
    ASSERT_NE(want.find("Number of tokens    : 9\n"), std::string::npos);
    for (const char *name : {"crlf.wps", "bom_crlf.wps", "no_last_lf.wps", "nul.wps"}) {
        SCOPED_TRACE(name);
        const run_result r = run({"-vvv", name});
        EXPECT_EQ(r.out, checking(name) + want);
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
