// open_utf8 on descriptors that cannot seek back: the bytes read while looking
// for the byte-order mark come back first, and only to the file they came from.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "misc.h"

namespace {

std::string read_all(int fd)
{
    std::string s;
    char c;
    while (read_utf8(fd, &c, 1) == 1)
        s += c;
    return s;
}

// A pipe reached by path, as /dev/stdin or <(...) reach one.
int open_pipe_with(const std::string &bytes, int keep[2])
{
    if (pipe(keep) != 0)
        return -1;
    if (write(keep[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return -1;
    close(keep[1]);
    return open_utf8(("/proc/self/fd/" + std::to_string(keep[0])).c_str(), O_RDONLY);
}

TEST(OpenUtf8Stream, PipeGivesTheWholeTextLessTheMark)
{
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"abcdef\n", "abcdef\n"}, {"\xEF\xBB\xBF" "abc", "abc"}, {"\xEF\xBB", "\xEF\xBB"},
        {"\xEF\xBBx", "\xEF\xBBx"}, {"a", "a"},                 {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        int p[2];
        const int fd = open_pipe_with(c.bytes, p);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(read_all(fd), c.text);
        close(fd);
        close(p[0]);
    }
}

TEST(OpenUtf8Stream, HeldBytesDoNotLeakIntoAReusedDescriptor)
{
    int p[2];
    const int fd = open_pipe_with("xyz", p);
    ASSERT_GE(fd, 0);
    close(fd);  // closed before its held bytes were read

    const std::string path = testing::TempDir() + "open_utf8_reuse.txt";
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(write(file, "file", 4), 4);
    ASSERT_EQ(lseek(file, 0, SEEK_SET), 0);
    int again = file;
    if (file != fd) {
        // Put the file on the number the pipe had.
        again = dup2(file, fd);
        close(file);
    }
    ASSERT_EQ(again, fd);
    EXPECT_EQ(read_all(again), "file");
    close(again);
    close(p[0]);
    unlink(path.c_str());
}

}  // namespace
