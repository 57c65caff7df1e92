// Where the parts of a BMP file lie, as the header check found them; shared
// by the check (bitmap.cpp) and the pixel decoder (bitmap_pixels.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/video/bitmap.h"

namespace host::bmp {

enum class Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct Layout {
    BitmapHeader header;
    Compression compression = Compression::Rgb;
    std::size_t tableStart = 0;   // the colour table
    std::size_t entrySize = 4;    // 3 in the OS/2 core header
    std::size_t pixelStart = 0;
    std::size_t rowBytes = 0;     // a row of uncompressed pixels, padded to 4 bytes
    // Red, green and blue masks of 16- and 32-bit pixels, each contiguous.
    std::array<std::uint32_t, 3> masks{};
};

// The header check: everything a decoder relies on lies inside the file and
// every size is within the limits. Refusals leave one log line.
std::optional<Layout> ReadLayout(std::span<const std::uint8_t> file, std::string_view name);

// The pixels of a file whose layout has been checked.
Bitmap DecodePixels(std::span<const std::uint8_t> file, const Layout& layout);

}  // namespace host::bmp
