// Shared helpers for the tokenizer, loader and report tests: one model for
// the whole test program, a parse of in-memory text with its report
// captured, and the exact error line of the report.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gwps.h"
#include "screen_access.h"
#include "skinlint.h"
#include "wps_debug.h"
#include "wps_parser.h"

// Up to ~900 KB on the largest profile: static storage, shared by every test.
inline wps_data &model()
{
    static wps_data data;
    return data;
}

struct parse_run {
    bool ok;
    std::string out;  // everything the parse report wrote
};

// Parses `text` as theme text at `verbosity`. The text is copied into a heap
// block of exactly its length plus the NUL, so a read past the end of the
// text is caught by the address sanitizer.
inline parse_run parse_text(const std::string &text, int verbosity = 0)
{
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';

    wps_verbose_level = verbosity;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    const bool ok = wps_data_load(&model(), &screens[0], copy.get(), false);
    std::fflush(stdout);
    parse_run r{ok, testing::internal::GetCapturedStdout()};
    wps_verbose_level = 0;
    return r;
}

// Runs `fn` with standard output captured and returns what it wrote.
template <typename F>
std::string capture_stdout(F fn)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

inline std::string err_line(int line, const std::string &message)
{
    return "ERR: Failed parsing on line " + std::to_string(line) + " : " + message + "\n";
}

// The messages of the five error classes.
inline std::string unclosed() { return "ERR: Unclosed conditional"; }
inline std::string limits() { return "ERR: Limits exceeded"; }
inline std::string invalid_char(int token, const std::string &desc)
{
    return "ERR: Unexpected conditional char after token " + std::to_string(token) + ": \"" + desc +
           "\"";
}
inline std::string syntax_error(int token, const std::string &desc)
{
    return "ERR: Conditional syntax error after token " + std::to_string(token) + ": \"" + desc +
           "\"";
}
inline std::string invalid_param(int token, const std::string &desc)
{
    return "ERR: Invalid parameter list for token " + std::to_string(token) + ": \"" + desc + "\"";
}

inline const char *const TOKEN_WARNING = "Warning: Max number of tokens was reached (1023)\n";

inline std::string repeat(const std::string &s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

inline unsigned number_of(kind k) { return kind_number(k); }
