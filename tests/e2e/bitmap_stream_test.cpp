// A theme whose bitmap is a FIFO: the program opens it like any file, but
// cannot seek in it. The first stored row at an offset ahead is reached by
// reading; one behind cannot be reached, and the image fails to load where
// the same bytes in a file pass.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bmp_builder.h"
#include "runner.h"

namespace {

const std::string THEME = "%xl|a|pipe.bmp|0|0|\n";
const std::string PASSED = "Checking theme.wps...\nWPS parsed OK\n\n";
const std::string FAILED =
    "Checking theme.wps...\nERR: Failed to load image 0 - theme/pipe.bmp\nWPS parsing failure\n";

// A scratch directory with theme.wps and an empty bitmap directory.
std::string make_theme(const std::string &test)
{
    const std::string dir = scratch_dir("bitmap-stream-" + test);
    write_file(dir + "/theme.wps", THEME);
    mkdir((dir + "/theme").c_str(), 0755);
    return dir;
}

void write_all(int fd, const std::string &bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Runs `profile` on theme.wps in `dir` while a writer thread feeds `bytes`
// into the FIFO theme/pipe.bmp.
run_result run_with_fifo(const std::string &profile, const std::string &dir,
                         const std::string &bytes)
{
    const std::string fifo = dir + "/theme/pipe.bmp";
    if (mkfifo(fifo.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo failed");
    std::thread writer([&fifo, &bytes] {
        // A program that stops reading early makes the write fail with
        // EPIPE instead of killing the test.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        // Close-on-exec: a program that inherited this end would never see
        // the end of its own input.
        const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        write_all(fd, bytes);
        close(fd);
    });
    const run_result r = run_skinlint(profile, {"theme.wps"}, dir);

    // Should the program never have opened the FIFO, the writer still waits
    // in open(): a reader of our own lets it through, and takes what it
    // writes until it closes.
    const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) {
        char sink[4096];
        for (;;) {
            const ssize_t n = read(release, sink, sizeof sink);
            if (n == 0 || (n < 0 && errno != EAGAIN))
                break;
            if (n < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    writer.join();
    if (release >= 0)
        close(release);
    return r;
}

run_result run_with_file(const std::string &profile, const std::string &dir,
                         const std::string &bytes)
{
    write_file(dir + "/theme/pipe.bmp", bytes);
    return run_skinlint(profile, {"theme.wps"}, dir);
}

// An 8 x 4 one-bit image: header, a two-entry palette (offsets 54 to 61),
// `gap` filler bytes, then rows of 4 bytes.
std::string mono(std::size_t gap, std::optional<std::uint32_t> off_bits = std::nullopt)
{
    bmp_builder b(8, 4, 1);
    b.palette({{0, 0, 0}, {255, 255, 255}}).gap(gap);
    if (off_bits)
        b.off_bits(*off_bits);
    for (int i = 0; i < 4; i++)
        b.row_indices({1, 0, 1, 1, 0, 0, 1, 0});
    return b.bytes();
}

struct stream_case {
    const char *what;
    std::string bytes;
    bool fifo_passes;
    bool file_passes;
};

TEST(BitmapStream, FifoReachesRowsAheadAndRefusesRowsBehind)
{
    const std::vector<stream_case> cases = {
        {"rows right after the palette", mono(0), true, true},
        {"filler before the rows", mono(300), true, true},
        {"off_bits inside the header", mono(0, 14), false, true},
        {"off_bits inside the palette", mono(0, 58), false, true},
        {"off_bits past the end", mono(0, 4096), false, false},
    };
    for (const std::string id : {"t01", "t21"}) {
        for (const stream_case &c : cases) {
            SCOPED_TRACE(id + ": " + c.what);
            const run_result fifo = run_with_fifo(id, make_theme(id + "-fifo"), c.bytes);
            EXPECT_EQ(fifo.out, c.fifo_passes ? PASSED : FAILED);
            EXPECT_EQ(fifo.status, c.fifo_passes ? 0 : 3);
            const run_result file = run_with_file(id, make_theme(id + "-file"), c.bytes);
            EXPECT_EQ(file.out, c.file_passes ? PASSED : FAILED);
            EXPECT_EQ(file.status, c.file_passes ? 0 : 3);
        }
    }
}

}  // namespace
