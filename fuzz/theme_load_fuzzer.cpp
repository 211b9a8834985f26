// A whole theme file with its image directory through the loader, so the
// bitmap step runs on whatever the theme declares. The input is the theme
// text, then up to three bitmap files, each introduced by the separator
// "\n--bmp--\n"; they become a.bmp, b.bmp and c.bmp in the theme's directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"

namespace {
struct wps_data model;
std::string dir;
std::string theme_path;

void write_all(const std::string &path, std::string_view bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    char tmpl[] = "/tmp/skinlint-fuzz-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    dir = tmpl;
    // The scratch directory goes with the run, however many inputs it took.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    });
    theme_path = dir + "/t.wps";
    mkdir((dir + "/t").c_str(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static constexpr std::string_view sep = "\n--bmp--\n";
    std::string_view in(reinterpret_cast<const char *>(data), size);

    std::size_t cut = in.find(sep);
    write_all(theme_path, in.substr(0, cut));
    const char *names[] = {"a.bmp", "b.bmp", "c.bmp"};
    for (const char *name : names) {
        const std::string path = dir + "/t/" + name;
        if (cut == std::string_view::npos) {
            unlink(path.c_str());
            continue;
        }
        in.remove_prefix(cut + sep.size());
        cut = in.find(sep);
        write_all(path, in.substr(0, cut));
    }

    wps_data_load(&model, &screens[0], theme_path.c_str(), true);
    return 0;
}
