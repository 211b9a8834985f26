// skinlint: checks WPS theme files for one target profile.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"

namespace {

// The one model of the run, zeroed before the first file and reused.
struct wps_data wps;

void usage()
{
    std::puts("Usage: skinlint [OPTIONS] filename.wps [filename2.wps]...");
    std::puts("\nOPTIONS:");
    std::puts("\t-v\t\tverbose");
    std::puts("\t-vv\t\tmore verbose");
    std::puts("\t-vvv\t\tvery verbose");
    std::puts("\t-h,\t--help\tshow this message");
}

int run(int argc, char **argv)
{
    if (argc <= 1 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        usage();
        return 1;
    }

    int filearg = 1;
    if (argv[1][0] == '-') {
        filearg = 2;
        for (const char *c = argv[1] + 1; *c == 'v'; c++)
            wps_verbose_level++;
    }

    // An option with no file after it leaves nothing to check.
    if (filearg >= argc) {
        usage();
        return 1;
    }

    int fd = open(argv[filearg], O_RDONLY);
    if (fd < 0) {
        std::printf("Failed to open %s\n", argv[filearg]);
        return 2;
    }
    close(fd);

    for (int i = filearg; i < argc; i++) {
        std::printf("Checking %s...\n", argv[i]);
        if (!wps_data_load(&wps, &screens[0], argv[i], true)) {
            std::puts("WPS parsing failure");
            return 3;
        }
        std::puts("WPS parsed OK\n");
    }
    return 0;
}

}  // namespace

// A report that could not be written must not pass for a clean check.
constexpr int STATUS_OUTPUT_FAILED = 4;

int main(int argc, char **argv)
{
    const int status = run(argc, argv);
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout)) {
        if (!flushed && errno != 0)
            std::fprintf(stderr, "skinlint: cannot write standard output: %s\n", std::strerror(errno));
        else
            std::fputs("skinlint: cannot write standard output\n", stderr);
        return STATUS_OUTPUT_FAILED;
    }
    return status;
}
