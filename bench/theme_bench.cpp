// Cost of parsing and loading themes, per byte of theme text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"

namespace {

struct wps_data model;

// 1022 tokens: the last count the tokenizer's loop goes on from, and the
// most that parse without the token-limit warning on standard output.
std::string theme_at_token_limit()
{
    std::string text;
    for (int i = 0; i < 1022; i++)
        text += (i % 2 == 0) ? "%ia" : "%pc";
    return text;
}

void BM_parse_token_limit(benchmark::State &state)
{
    const std::string text = theme_at_token_limit();
    for (auto _ : state) {
        bool ok = wps_data_load(&model, &screens[0], text.c_str(), false);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_parse_token_limit);

// A theme file of comment lines that fills the whole text buffer: the cost
// is the line reader's, one read request per byte.
void BM_load_full_text_buffer(benchmark::State &state)
{
    char path[] = "/tmp/skinlint-bench-XXXXXX.wps";
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
        state.SkipWithError("cannot create the theme file");
        return;
    }
    std::string line = "#" + std::string(78, 'c') + "\n";
    std::string text;
    while (text.size() < static_cast<std::size_t>(profile.text_buffer))
        text += line;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        state.SkipWithError("cannot write the theme file");
    close(fd);

    for (auto _ : state) {
        bool ok = wps_data_load(&model, &screens[0], path, true);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(profile.text_buffer));
    unlink(path);
}
BENCHMARK(BM_load_full_text_buffer)->Unit(benchmark::kMillisecond);

}  // namespace
