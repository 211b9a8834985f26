// Replays fuzz inputs through a fuzz target's own entry points, without
// libFuzzer: LLVMFuzzerInitialize once if the target defines it, then
// LLVMFuzzerTestOneInput once per input, all in one process as libFuzzer
// calls them, so state that a target keeps across calls is exercised too.
//   fuzz_replay DIR_OR_FILE...
// Every regular file below a directory is an input, in name order. A
// directory that does not exist holds no inputs; the run fails when it finds
// no input at all or when an input cannot be read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// Weak: a target without it leaves the address null.
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

// The inputs under `where`, sorted; false when it cannot be listed.
bool collect(const fs::path &where, std::vector<fs::path> &inputs)
{
    std::error_code ec;
    const fs::file_status st = fs::status(where, ec);
    if (st.type() == fs::file_type::not_found)
        return true;
    if (ec) {
        std::fprintf(stderr, "cannot look at %s: %s\n", where.c_str(), ec.message().c_str());
        return false;
    }
    if (!fs::is_directory(st)) {
        inputs.push_back(where);
        return true;
    }
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            found.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", where.c_str(), ec.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

// The bytes of `path` in a heap block of exactly their size, so that the
// address sanitizer sees a read past the end of the input.
struct input {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

bool read_input(const fs::path &path, input &in)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    in.size = bytes.size();
    in.data.reset(new std::uint8_t[in.size]);
    std::copy(bytes.begin(), bytes.end(), in.data.get());
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    bool ok = true;
    for (int i = 1; i < argc; i++)
        ok = collect(argv[i], inputs) && ok;
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }

    if (LLVMFuzzerInitialize && LLVMFuzzerInitialize(&argc, &argv) != 0) {
        std::fprintf(stderr, "LLVMFuzzerInitialize failed\n");
        return 1;
    }
    int replayed = 0;
    for (const fs::path &path : inputs) {
        input in;
        if (!read_input(path, in)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            ok = false;
            continue;
        }
        // Named first, so that a crash in the target says which input it was.
        std::fprintf(stderr, "replaying %s\n", path.c_str());
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(in.data.get(), in.size);
        replayed++;
    }
    std::fprintf(stderr, "%d of %zu inputs replayed\n", replayed, inputs.size());
    return ok ? 0 : 1;
}
