// Builds BMP files byte by byte for the tests, so that every byte of a
// fixture is written, and explained, here. Every field can be set to any
// value, including ones no sane encoder would write.
//
//   bmp_builder(2, 1, 24).row_rgb({{255, 0, 0}, {0, 0, 255}}).bytes()
//
// is a 2 x 1 bottom-up 24-bit file: 54 header bytes, then one stored row of
// 6 pixel bytes and 2 padding bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct bmp_colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t reserved = 0;  // the fourth byte of a palette entry or 32-bit pixel
};

class bmp_builder {
public:
    // `height` as stored: negative for rows stored top-down.
    bmp_builder(std::int32_t width, std::int32_t height, std::uint16_t bit_count)
        : width_(width), height_(height), bit_count_(bit_count)
    {
    }

    bmp_builder &compression(std::uint32_t c) { compression_ = c; return *this; }
    bmp_builder &clr_used(std::uint32_t n) { clr_used_ = n; return *this; }
    bmp_builder &struct_size(std::uint32_t n) { struct_size_ = n; return *this; }
    // Default: the first byte after the palette or masks.
    bmp_builder &off_bits(std::uint32_t n) { off_bits_ = n; return *this; }

    // Palette entries, stored after the header as blue, green, red, reserved.
    bmp_builder &palette(std::initializer_list<bmp_colour> entries)
    {
        for (const bmp_colour &c : entries)
            palette_.push_back(c);
        return *this;
    }
    // `n` entries of one colour.
    bmp_builder &palette_fill(std::size_t n, bmp_colour c)
    {
        palette_.insert(palette_.end(), n, c);
        return *this;
    }

    // The three bit-field masks of compression 3, each 4 bytes little-endian,
    // red first; they take the palette's place after the header.
    bmp_builder &masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
    {
        masks_ = {red, green, blue};
        return *this;
    }

    // `n` filler bytes of `value` between the palette or masks and the first
    // stored row; the default off_bits points past them.
    bmp_builder &gap(std::size_t n, std::uint8_t value = 0xEE)
    {
        gap_.insert(gap_.end(), n, value);
        return *this;
    }

    // One stored row exactly as given: no padding is added.
    bmp_builder &raw_row(std::vector<std::uint8_t> bytes)
    {
        pixels_.insert(pixels_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // One stored row of 24-bit (blue, green, red) or 32-bit (blue, green,
    // red, reserved) pixels, padded with zero bytes to a multiple of 4.
    bmp_builder &row_rgb(std::initializer_list<bmp_colour> row)
    {
        std::vector<std::uint8_t> bytes;
        for (const bmp_colour &c : row) {
            bytes.push_back(c.blue);
            bytes.push_back(c.green);
            bytes.push_back(c.red);
            if (bit_count_ == 32)
                bytes.push_back(c.reserved);
        }
        return padded(bytes);
    }

    // One stored row of palette indices of 1, 4 or 8 bits, the leftmost
    // pixel in the most significant bits of its byte, padded to 4 bytes.
    bmp_builder &row_indices(std::initializer_list<unsigned> row)
    {
        std::vector<std::uint8_t> bytes;
        const unsigned per_byte = 8u / bit_count_;
        unsigned n = 0;
        for (unsigned index : row) {
            if (n % per_byte == 0)
                bytes.push_back(0);
            const unsigned shift = 8u - bit_count_ * (n % per_byte + 1);
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | index << shift);
            n++;
        }
        return padded(bytes);
    }

    // One stored row of 16-bit pixels, each word little-endian, padded.
    bmp_builder &row_words(std::initializer_list<std::uint16_t> row)
    {
        std::vector<std::uint8_t> bytes;
        for (std::uint16_t w : row) {
            bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        return padded(bytes);
    }

    // `count` stored rows of zero bytes, each as long as the width and bit
    // count make a stored row (the row's bits rounded up to 32-bit words).
    bmp_builder &zero_rows(std::int64_t count)
    {
        const std::int64_t row_bytes = (static_cast<std::int64_t>(width_) * bit_count_ + 31) / 32 * 4;
        pixels_.insert(pixels_.end(), static_cast<std::size_t>(row_bytes * count), 0);
        return *this;
    }

    // The file: header, palette or masks, stored rows.
    std::string bytes() const
    {
        std::string out;
        const std::uint32_t table_bytes =
            static_cast<std::uint32_t>(palette_.size() * 4 + masks_.size() * 4);
        const auto gap_bytes = static_cast<std::uint32_t>(gap_.size());
        const std::uint32_t first_row = off_bits_.value_or(54 + table_bytes + gap_bytes);
        const std::uint32_t file_size =
            54 + table_bytes + gap_bytes + static_cast<std::uint32_t>(pixels_.size());

        // File header, 14 bytes.
        out += "BM";                   //  0: signature
        put32(out, file_size);         //  2: file size
        put16(out, 0);                 //  6: reserved1
        put16(out, 0);                 //  8: reserved2
        put32(out, first_row);         // 10: off_bits, offset of the first stored row
        // Information header, 40 bytes.
        put32(out, struct_size_);      // 14: size of the information header
        put32(out, static_cast<std::uint32_t>(width_));   // 18: width
        put32(out, static_cast<std::uint32_t>(height_));  // 22: height, negative for top-down
        put16(out, 1);                 // 26: planes
        put16(out, bit_count_);        // 28: bits per pixel
        put32(out, compression_);      // 30: 0 plain, 3 bit-field masks
        put32(out, static_cast<std::uint32_t>(pixels_.size()));  // 34: size_image
        put32(out, 2835);              // 38: x pixels per metre (72 dpi)
        put32(out, 2835);              // 42: y pixels per metre
        put32(out, clr_used_);         // 46: palette entries, 0 for 1 << bit_count
        put32(out, 0);                 // 50: clr_important
        // Offset 54: masks, then palette entries, 4 bytes each.
        for (std::uint32_t m : masks_)
            put32(out, m);
        for (const bmp_colour &c : palette_) {
            out += static_cast<char>(c.blue);
            out += static_cast<char>(c.green);
            out += static_cast<char>(c.red);
            out += static_cast<char>(c.reserved);
        }
        // Filler, then the stored rows in the order they were added.
        out.append(gap_.begin(), gap_.end());
        out.append(pixels_.begin(), pixels_.end());
        return out;
    }

private:
    bmp_builder &padded(std::vector<std::uint8_t> bytes)
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return raw_row(std::move(bytes));
    }

    static void put16(std::string &out, std::uint16_t v)
    {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void put32(std::string &out, std::uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            out += static_cast<char>(v >> (8 * i) & 0xFF);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::uint16_t bit_count_;
    std::uint32_t compression_ = 0;
    std::uint32_t clr_used_ = 0;
    std::uint32_t struct_size_ = 40;
    std::optional<std::uint32_t> off_bits_;
    std::vector<bmp_colour> palette_;
    std::vector<std::uint32_t> masks_;
    std::vector<std::uint8_t> gap_;
    std::vector<std::uint8_t> pixels_;
};
