// Theme text as the loader holds it, through the tokenizer and the parse
// report at the highest verbosity.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"
#include "wps_parser.h"

namespace {
struct wps_data model;
char text[profile.text_buffer];
int theme_fd = -1;  // the input as an open file, so the loader's own reads assemble the text
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The report is part of what is exercised, not what is looked at.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    wps_verbose_level = 3;
    theme_fd = memfd_create("theme", 0);
    return theme_fd < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (ftruncate(theme_fd, 0) != 0 ||
        pwrite(theme_fd, data, size, 0) != static_cast<ssize_t>(size) ||
        lseek(theme_fd, 0, SEEK_SET) != 0)
        return -1;
    wps_read_text(theme_fd, text, static_cast<int>(sizeof text));
    wps_data_load(&model, &screens[0], text, false);
    return 0;
}
