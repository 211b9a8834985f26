// Themes that arrive through a pipe, and reports that cannot be written: a
// pipe is checked exactly like a file of the same bytes, and a lost report
// never passes for a clean check.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "runner.h"

namespace {

// A default stream_run, with status -1, also comes back when a pipe or the theme file could not be
// opened.
struct stream_run {
    std::string out;
    std::string err;
    int status = -1;
};

enum class input { file, pipe };
// full sends the report to /dev/full, where each write fails for lack of space; closed starts the
// program with no descriptor 1.
enum class output { captured, full, closed };

// Runs skinlint-<profile> <option> /dev/stdin with `theme` on its standard
// input, from a file or written into a pipe a few bytes at a time (so that the
// first read can come back short), and its standard output as asked.
stream_run run_stdin(const std::string &profile, const std::string &option, const std::string &theme,
                     input in, output out, const std::string &dir)
{
    int in_fd = -1;
    // Stays at -1 for file input; the child's closing loop relies on that to skip it.
    int feed[2] = {-1, -1};
    if (in == input::file) {
        const std::string path = dir + "/theme.wps";
        write_file(path, theme);
        // A new descriptor, so the program reads from offset 0.
        in_fd = open(path.c_str(), O_RDONLY);
    } else {
        if (pipe(feed) != 0)
            return {};
        in_fd = feed[0];
    }
    int out_pipe[2], err_pipe[2];
    if (in_fd < 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        return {};

    const std::string program = std::string(SKINLINT_BIN_DIR) + "/skinlint-" + profile;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in_fd, STDIN_FILENO);
        if (out == output::captured)
            dup2(out_pipe[1], STDOUT_FILENO);
        else if (out == output::full)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        // The child must drop its copy of feed[1], or its own standard input would never reach the
        // end. The test against STDERR_FILENO spares the three standard descriptors and skips the
        // -1 entries.
        for (int fd : {in_fd, feed[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            if (fd > STDERR_FILENO)
                close(fd);
        std::vector<const char *> argv{program.c_str()};
        if (!option.empty())
            argv.push_back(option.c_str());
        argv.push_back("/dev/stdin");
        argv.push_back(nullptr);
        execv(program.c_str(), const_cast<char *const *>(argv.data()));
        _exit(127);
    }
    close(in_fd);
    // The parent's write ends must go before reading, or read_all would wait forever for the end
    // of either pipe.
    close(out_pipe[1]);
    close(err_pipe[1]);

    std::thread writer;
    if (in == input::pipe) {
        // Feeds from a thread so that the parent can read the output meanwhile. The theme is
        // captured by value and the thread owns feed[1].
        writer = std::thread([fd = feed[1], theme] {
            // Two bytes per write: "abcdef\n" goes out as 2, 2, 2 and 1, and a three-byte mark is
            // split across two writes. An empty theme skips the loop and goes straight to close.
            for (std::size_t i = 0; i < theme.size(); i += 2) {
                if (write(fd, theme.data() + i, std::min<std::size_t>(2, theme.size() - i)) < 0)
                    break;
                usleep(1000);
            }
            // Gives the program its end of input.
            close(fd);
        });
    }
    stream_run r;
    // Standard error is drained beside standard output; reading one after the other could hang if
    // the program filled the second pipe first. The threads write different members of r, and the
    // join comes before r is returned.
    std::thread err_reader([&] { r.err = read_all(err_pipe[0]); });
    r.out = read_all(out_pipe[0]);
    err_reader.join();
    if (writer.joinable())
        writer.join();
    int wstatus = 0;
    // Comes after both pipes are drained, so the child cannot be stuck on a write.
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    return r;
}

class Streams : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = scratch_dir(std::string("streams_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string dir_;
};

TEST_F(Streams, ThemeFromPipeIsCheckedLikeTheSameFile)
{
    struct theme_case {
        const char *what;
        std::string bytes;
    };
    // The mark cases cover input shorter than, equal to and only partly matching the three mark
    // bytes. The literal is split before "abc" because 'a' would otherwise be read as another hex
    // digit of \xBF.
    const std::vector<theme_case> cases = {
        {"plain text", "abcdef\n"},
        {"byte-order mark", "\xEF\xBB\xBF" "abc\n"},
        {"mark only", "\xEF\xBB\xBF"},
        {"mark prefix, then text", "\xEF\xBBx\n"},
        {"one byte", "a"},
        {"two bytes", "ab"},
        {"CR LF lines", "%?mh<a|b>\r\nc\r\n"},
        {"parse error on line 2", "ok\nx|\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const stream_run from_file = run_stdin("t01", "-vvv", c.bytes, input::file, output::captured, dir_);
        const stream_run from_pipe = run_stdin("t01", "-vvv", c.bytes, input::pipe, output::captured, dir_);
        // Two runs that both failed to start would compare equal, so the file run must have exited
        // normally.
        ASSERT_NE(from_file.status, -1);
        EXPECT_EQ(from_pipe.out, from_file.out);
        EXPECT_EQ(from_pipe.status, from_file.status);
        EXPECT_EQ(from_pipe.err, "");
    }
    // The pipe sees the text, not the text less its first bytes.
    const stream_run r = run_stdin("t01", "-vvv", "abcdef\n", input::pipe, output::captured, dir_);
    EXPECT_NE(r.out.find("String 'abcdef'"), std::string::npos) << r.out;
}

TEST_F(Streams, UnwritableReportFailsWithOneLineOnStandardError)
{
    // err is the exact standard error expected, the system's text for the failed write included.
    struct output_case {
        const char *what;
        output out;
        std::string option;
        std::string theme;
        std::string err;
    };
    const std::string full = "skinlint: cannot write standard output: No space left on device\n";
    const std::string closed = "skinlint: cannot write standard output: Bad file descriptor\n";
    const std::vector<output_case> cases = {
        {"passing theme, full device", output::full, "", "a\n", full},
        {"passing theme at -vvv, full device", output::full, "-vvv", "a\n", full},
        {"failing theme, full device", output::full, "", "x|\n", full},
        {"passing theme, closed output", output::closed, "-vvv", "a\n", closed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const stream_run r = run_stdin("t01", c.option, c.theme, input::file, c.out, dir_);
        // Status 4 replaces the theme's own result: "x|\n" ends with 3 when its report can be
        // written, yet with 4 here.
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, c.err);
    }
    // A report that was written keeps its status and writes nothing else.
    const stream_run ok = run_stdin("t01", "", "x|\n", input::file, output::captured, dir_);
    EXPECT_EQ(ok.status, 3);
    EXPECT_EQ(ok.err, "");
}

}  // namespace
