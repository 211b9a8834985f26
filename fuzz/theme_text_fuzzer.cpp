// Theme text as the loader holds it, through the tokenizer and the parse
// report at the highest verbosity.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"

namespace {
struct wps_data model;
char text[profile.text_buffer];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The report is part of what is exercised, not what is looked at.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    wps_verbose_level = 3;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Rebuild the text as the loader would: CR dropped, a NUL ends the rest
    // of its line, every line followed by '\n' while room is left.
    const std::size_t room = sizeof text;
    std::size_t start = 0, i = 0;
    while (i < size && start < room - 1) {
        bool cut = false;
        while (i < size && start < room - 1) {
            const char c = static_cast<char>(data[i++]);
            if (c == '\n')
                break;
            if (c == '\r' || cut)
                continue;
            if (c == '\0') {
                cut = true;
                continue;
            }
            text[start++] = c;
        }
        if (start < room - 1)
            text[start++] = '\n';
    }
    text[start] = '\0';
    wps_data_load(&model, &screens[0], text, false);
    return 0;
}
