// The pixels of every BMP the header check accepts: 1, 4 and 8 bits as
// colour-table indices, RLE8 and RLE4, 16 and 32 bits through their masks
// (any contiguous ones; alpha is dropped) and 24 bits, each component widened
// to 0..255 as c * 255 / maximum. Rows come out top first.
#include <algorithm>
#include <bit>

#include "host/video/bitmap_layout.h"

namespace host::bmp {
namespace {

// A component under its mask, as 0..255; a zero mask gives 0.
std::uint32_t Widen(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t maximum = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * std::uint64_t{255} / maximum);
}

void ReadColourTable(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    bitmap.colours.resize(static_cast<std::size_t>(layout.header.colourCount));
    for (std::size_t i = 0; i < bitmap.colours.size(); ++i) {
        const std::uint8_t* entry = file.data() + layout.tableStart + i * layout.entrySize;
        bitmap.colours[i] = static_cast<std::uint32_t>(entry[2]) << 16 | entry[1] << 8 | entry[0];
    }
}

// The file's row for picture row y (top first).
std::size_t FileRow(const BitmapHeader& header, int y) {
    return header.topDown ? static_cast<std::size_t>(y) : static_cast<std::size_t>(header.height - 1 - y);
}

void DecodeIndexRows(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    const BitmapHeader& h = layout.header;
    const std::size_t rowBytes = layout.rowBytes;
    const int perByte = 8 / h.bitCount;
    const unsigned valueMask = (1u << h.bitCount) - 1;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* in = file.data() + layout.pixelStart + FileRow(h, y) * rowBytes;
        std::uint8_t* out = bitmap.indices.data() + static_cast<std::size_t>(y) * h.width;
        if (h.bitCount == 8) {
            std::copy_n(in, h.width, out);
            continue;
        }
        // The leftmost pixel sits in the highest bits of its byte.
        for (int x = 0; x < h.width; ++x) {
            const int shift = 8 - h.bitCount * (x % perByte + 1);
            out[x] = static_cast<std::uint8_t>(in[x / perByte] >> shift & valueMask);
        }
    }
}

// Run-length rows, bottom up: a count and a value (RLE4: two alternating
// nibbles), or an escape: 0 end of line, 1 end of the picture, 2 a move right
// and up, n >= 3 an absolute run of n pixels padded to a word. Anything past
// the picture is cut off; the data stops at the end of the file.
void DecodeRunLength(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    const BitmapHeader& h = layout.header;
    const bool nibbles = layout.compression == Compression::Rle4;
    std::size_t at = layout.pixelStart;
    const std::size_t end = file.size();
    std::int64_t x = 0, row = 0;  // row counts from the bottom
    const auto put = [&](unsigned value) {
        if (x < h.width && row < h.height)
            bitmap.indices[static_cast<std::size_t>(h.height - 1 - row) * h.width + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(value);
        ++x;
    };
    while (at + 1 < end && row < h.height) {
        const unsigned count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {
            const unsigned high = nibbles ? value >> 4 : value, low = nibbles ? value & 15 : value;
            for (unsigned i = 0; i < count && x < h.width; ++i) put(i % 2 == 0 ? high : low);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 1 >= end) break;
            x += file[at];
            row += file[at + 1];
            at += 2;
        } else {
            const std::size_t bytes = nibbles ? (value + 1) / 2 : value;
            for (unsigned i = 0; i < value; ++i) {
                const std::size_t byte = at + (nibbles ? i / 2 : i);
                if (byte >= end) break;
                put(nibbles ? (i % 2 == 0 ? file[byte] >> 4 : file[byte] & 15) : file[byte]);
            }
            at += bytes + (bytes & 1);
        }
    }
}

void DecodeTrueColourRows(std::span<const std::uint8_t> file, const Layout& layout, Bitmap& bitmap) {
    const BitmapHeader& h = layout.header;
    const std::size_t bytes = static_cast<std::size_t>(h.bitCount / 8);
    const std::size_t rowBytes = layout.rowBytes;
    const auto [red, green, blue] = layout.masks;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* in = file.data() + layout.pixelStart + FileRow(h, y) * rowBytes;
        std::uint32_t* out = bitmap.rgb.data() + static_cast<std::size_t>(y) * h.width;
        for (int x = 0; x < h.width; ++x, in += bytes) {
            if (bytes == 3) {
                out[x] = static_cast<std::uint32_t>(in[2]) << 16 | in[1] << 8 | in[0];
                continue;
            }
            std::uint32_t p = in[0] | in[1] << 8;
            if (bytes == 4) p |= static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
            out[x] = Widen(p, red) << 16 | Widen(p, green) << 8 | Widen(p, blue);
        }
    }
}

}  // namespace

Bitmap DecodePixels(std::span<const std::uint8_t> file, const Layout& layout) {
    const BitmapHeader& h = layout.header;
    Bitmap bitmap;
    bitmap.width = h.width;
    bitmap.height = h.height;
    bitmap.fileBitCount = h.bitCount;
    const std::size_t pixels = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    if (h.bitCount > 8) {
        bitmap.rgb.resize(pixels);
        DecodeTrueColourRows(file, layout, bitmap);
        return bitmap;
    }
    bitmap.indexed = true;
    bitmap.indices.assign(pixels, 0);
    ReadColourTable(file, layout, bitmap);
    if (layout.compression == Compression::Rle8 || layout.compression == Compression::Rle4)
        DecodeRunLength(file, layout, bitmap);
    else
        DecodeIndexRows(file, layout, bitmap);
    return bitmap;
}

}  // namespace host::bmp
