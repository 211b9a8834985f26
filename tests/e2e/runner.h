// Runs a skinlint-tNN program and captures what it writes.
#pragma once

#include <string>
#include <vector>

struct run_result {
    std::string out;  // standard output, byte for byte
    int status;       // exit status, or -1 when the program did not exit normally
};

// Profile ids "t01" to "t25".
const std::vector<std::string> &all_profile_ids();

// Runs skinlint-<profile> with `args` in the directory `cwd`.
run_result run_skinlint(const std::string &profile, const std::vector<std::string> &args,
                        const std::string &cwd);

// Everything left to read on `fd`, which is then closed.
std::string read_all(int fd);

// A fresh, empty directory for one test's generated fixtures.
std::string scratch_dir(const std::string &name);

// Writes `bytes` to `path`, creating the file anew.
void write_file(const std::string &path, const std::string &bytes);
