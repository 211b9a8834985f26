/*
 * Runs a skinlint program in a child process and returns its standard output and exit status.
 * run_skinlint builds the program path from a profile id, forks, and lets the child change
 * directory and exec while the parent drains the pipe through read_all and then waits. The child's
 * standard error is not redirected. scratch_dir and write_file prepare the directory and files
 * that such a run works on.
 */
#include "runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

const std::vector<std::string> &all_profile_ids()
{
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 25; n++) {
            // Holds 't', two digits and the terminating null.
            char id[4];
            std::snprintf(id, sizeof id, "t%02d", n);
            v.emplace_back(id);
        }
        return v;
    }();
    return ids;
}

std::string read_all(int fd)
{
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        s.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return s;
}

run_result run_skinlint(const std::string &profile, const std::vector<std::string> &args,
                        const std::string &cwd)
{
    const std::string program = std::string(SKINLINT_BIN_DIR) + "/skinlint-" + profile;
    int pipefd[2];
    if (pipe(pipefd) != 0)
        throw std::runtime_error("pipe failed");

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        // 126 here and 127 after a failed execv reach the caller as ordinary exit statuses.
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    // Must precede read_all: while the parent holds a write end, the pipe never reports its end.
    close(pipefd[1]);
    run_result r{read_all(pipefd[0]), -1};

    int wstatus = 0;
    // Waiting before reading could hang, with the child blocked on a full pipe.
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    return r;
}

std::string scratch_dir(const std::string &name)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(SKINLINT_SCRATCH_DIR) / name;
    // Removes what an earlier run left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}
