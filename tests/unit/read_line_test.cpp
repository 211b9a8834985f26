// The line reader: what it stores, what it returns, where it leaves the file
// position, and how it reports a failed read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "skinlint.h"

namespace {

// A file holding `bytes`, open for reading, removed again at the end.
class temp_file {
public:
    explicit temp_file(const std::string &bytes)
    {
        path_ = testing::TempDir() + "read_line_XXXXXX";
        const int wfd = mkstemp(path_.data());
        EXPECT_GE(wfd, 0);
        EXPECT_EQ(write(wfd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(wfd);
        fd_ = open(path_.c_str(), O_RDONLY);
        EXPECT_GE(fd_, 0);
    }
    ~temp_file()
    {
        close(fd_);
        unlink(path_.c_str());
    }
    int fd() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

struct call {
    std::string stored;  // bytes before the terminating NUL (may hold a NUL)
    int result;
};

struct read_case {
    const char *name;
    std::string bytes;
    int buffer_size;
    std::vector<call> calls;
};

TEST(ReadLine, CallsUntilEndOfFile)
{
    using namespace std::string_literals;
    const read_case cases[] = {
        {"crlf", "abc\r\n", 64, {{"abc", 5}, {"", 0}}},
        {"lone lf", "\n", 64, {{"", 1}, {"", 0}}},
        {"cr lf only", "\r\n", 64, {{"", 2}, {"", 0}}},
        {"no last lf", "abc", 64, {{"abc", 3}, {"", 0}}},
        {"empty file", "", 64, {{"", 0}}},
        {"long line is cut", "abcdef\n", 4, {{"abc", 3}, {"def", 3}, {"", 1}, {"", 0}}},
        {"cr anywhere", "a\rb\r\r\n", 64, {{"ab", 6}, {"", 0}}},
        // A dropped CR takes no room: the cut counts stored characters.
        {"cr in a cut line", "ab\r\rcd", 3, {{"ab", 2}, {"cd", 4}, {"", 0}}},
        {"nul is stored", "a\0b\nc"s, 64, {{"a\0b"s, 4}, {"c", 1}, {"", 0}}},
        {"bytes as they are", "\xEF\xBB\xBF\xFF\n", 64, {{"\xEF\xBB\xBF\xFF", 5}, {"", 0}}},
        {"no room", "abc", 1, {{"", 0}, {"", 0}}},
        {"two lines", "one\ntwo\n", 64, {{"one", 4}, {"two", 4}, {"", 0}}},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.name);
        temp_file f(c.bytes);
        off_t taken = 0;
        for (const call &want : c.calls) {
            std::vector<char> buf(static_cast<std::size_t>(c.buffer_size) + 8, '@');
            const int got = read_line(f.fd(), buf.data(), c.buffer_size);
            EXPECT_EQ(got, want.result);
            EXPECT_EQ(std::string(buf.data(), want.stored.size()), want.stored);
            EXPECT_EQ(buf[want.stored.size()], '\0');
            // Nothing beyond the room is written.
            EXPECT_EQ(buf[static_cast<std::size_t>(c.buffer_size)], '@');
            // One byte per request and no read-ahead: the position is right
            // after the last byte taken.
            taken += got;
            EXPECT_EQ(lseek(f.fd(), 0, SEEK_CUR), taken);
        }
    }
}

TEST(ReadLine, FailedReadReturnsMinusOne)
{
    // A directory opens for reading but every read fails.
    const int fd = open(testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(read_line(fd, buf, sizeof buf), -1);
    EXPECT_EQ(buf[0], '\0');
    close(fd);

    EXPECT_EQ(read_line(-1, buf, sizeof buf), -1);
}

TEST(ReadLine, EarlierErrorNumberIsNotReported)
{
    temp_file f("ab\n");
    char buf[8];
    errno = EIO;
    EXPECT_EQ(read_line(f.fd(), buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "ab");
}

}  // namespace
