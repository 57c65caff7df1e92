// BMP files: 1, 4 and 8 bits with their colour tables, 16, 24 and 32 bits,
// bit fields with any contiguous masks, RLE4 and RLE8, bottom-up and top-down
// rows, and the OS/2, v4 and v5 headers, all decoded by the one decoder here.
// Before any pixel is decoded, the check of the headers refuses what the
// decoder must not be given: headers, colour tables, masks or pixel rows that
// lie past the end of the file, unknown depths and compressions, and sizes
// past the limits (whatever the compression), so that a damaged or hostile
// file never makes anything large.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace host {

// No surface the game uses comes near: a stage-long background of 16,000 by
// 1,000 pixels stays below. Each side is held to the surface limit too.
inline constexpr std::size_t kMaxBitmapPixels = std::size_t{1} << 24;

struct BitmapHeader {
    int width = 0, height = 0;  // height positive whatever the row order
    int bitCount = 0;           // bits a pixel in the file
    bool topDown = false;
    int colourCount = 0;        // entries of the colour table (1-8 bits), else 0
};

struct Bitmap {
    int width = 0, height = 0;
    int fileBitCount = 0;
    // 1, 4 and 8-bit files keep their colour-table indices, one byte a pixel;
    // the others are 0x00RRGGBB. Rows top first, no padding.
    bool indexed = false;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint32_t> colours;  // the colour table as 0x00RRGGBB

    // The colour of a pixel; an index past the colour table is black.
    std::uint32_t ColourAt(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (!indexed) return rgb[i];
        return indices[i] < colours.size() ? colours[indices[i]] : 0;
    }
};

// name only labels the one log line of a refusal.
std::optional<BitmapHeader> CheckBitmapHeader(std::span<const std::uint8_t> file, std::string_view name);
std::optional<Bitmap> DecodeBitmap(std::span<const std::uint8_t> file, std::string_view name);

// Through the path resolver; a missing or unreadable file is refused too.
std::optional<BitmapHeader> ReadBitmapHeader(std::string_view windowsPath);
std::optional<Bitmap> LoadBitmapFile(std::string_view windowsPath);

}  // namespace host
