// Runs the BMP reader on bytes built by the tests. The output buffer is a heap
// block of exactly `maxsize` bytes, so a write past it is caught by the
// address sanitizer; it starts filled with a marker so that tests can tell
// the bytes the reader zeroed or wrote from those it left alone.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp.h"
#include "bmp_builder.h"

inline constexpr unsigned char UNTOUCHED = 0xA5;
inline constexpr int NOT_WRITTEN = -77;  // bitmap fields before the call

struct decoded {
    int ret;
    struct bitmap bm;
    std::vector<unsigned char> out;  // the whole caller buffer, maxsize bytes

    // The first `n` output bytes.
    std::vector<unsigned char> head(std::size_t n) const
    {
        return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(n, out.size()))};
    }
    // True when no byte from `from` on was written.
    bool untouched_from(std::size_t from) const
    {
        for (std::size_t i = from; i < out.size(); i++)
            if (out[i] != UNTOUCHED)
                return false;
        return true;
    }
};

// A temporary file holding `bytes`, positioned at its start.
class bmp_file {
public:
    explicit bmp_file(const std::string &bytes) : f_(std::tmpfile())
    {
        if (!f_)
            throw std::runtime_error("tmpfile failed");
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
            throw std::runtime_error("write failed");
        std::fflush(f_);
        lseek(fd(), 0, SEEK_SET);
    }
    ~bmp_file() { std::fclose(f_); }
    bmp_file(const bmp_file &) = delete;
    bmp_file &operator=(const bmp_file &) = delete;
    int fd() const { return fileno(f_); }

private:
    std::FILE *f_;
};

// The reader on an open descriptor, into a fresh marked buffer.
inline decoded decode_fd(int fd, int maxsize = IMG_BUFSIZE, int format = FORMAT_ANY)
{
    decoded d{};
    d.out.assign(static_cast<std::size_t>(maxsize), UNTOUCHED);
    d.bm.width = d.bm.height = d.bm.format = NOT_WRITTEN;
    d.bm.maskdata = nullptr;
    // An exactly sized heap block: the vector's own storage may be larger.
    std::unique_ptr<unsigned char[]> buf(new unsigned char[static_cast<std::size_t>(maxsize)]);
    if (maxsize > 0)
        std::memset(buf.get(), UNTOUCHED, static_cast<std::size_t>(maxsize));
    d.bm.data = buf.get();
    d.ret = read_bmp_fd(fd, &d.bm, maxsize, format);
    if (maxsize > 0)
        std::memcpy(d.out.data(), buf.get(), static_cast<std::size_t>(maxsize));
    d.bm.data = nullptr;
    return d;
}

inline decoded decode(const std::string &bytes, int maxsize = IMG_BUFSIZE, int format = FORMAT_ANY)
{
    bmp_file f(bytes);
    return decode_fd(f.fd(), maxsize, format);
}

inline decoded decode(const bmp_builder &b, int maxsize = IMG_BUFSIZE, int format = FORMAT_ANY)
{
    return decode(b.bytes(), maxsize, format);
}

// Grey of brightness `v`: brightness weighs the three components 3, 6, 1.
inline bmp_colour grey(std::uint8_t v) { return {v, v, v}; }
