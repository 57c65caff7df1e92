// The header check and the file reads; bitmap_pixels.cpp decodes the pixels.
// Both work on memory only and run on the game thread, which loads the bitmaps.
#include "host/video/bitmap.h"

#include <bit>
#include <cstdio>
#include <string>

#include "host/log_sink.h"
#include "host/paths.h"
#include "host/video/bitmap_layout.h"
#include "host/video/surface.h"

namespace host {
namespace {

// Little-endian reads without a bounds check; the caller must have shown that the bytes exist.
std::uint32_t U16(std::span<const std::uint8_t> f, std::size_t at) { return f[at] | f[at + 1] << 8; }
std::uint32_t U32(std::span<const std::uint8_t> f, std::size_t at) {
    // The top byte is made unsigned before the shift, as a value from 0x80 up would not fit a
    // signed int.
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<std::uint32_t>(f[at + 3]) << 24;
}

// Returning nullopt_t lets functions with different optional results end with one return
// Refuse(...). The name is copied because a string_view need not end in the zero that %s looks
// for.
std::nullopt_t Refuse(std::string_view name, const char* reason) {
    LogLineF("Bitmap %s refused: %s", std::string(name).c_str(), reason);
    return std::nullopt;
}

// One run of set bits, or none at all (that component is then 0).
bool Contiguous(std::uint32_t mask) {
    if (mask == 0) return true;
    // Shifted down, a single run is one less than a power of two: 0x03E0 gives 0x1F, and 0x1F &
    // 0x20 is 0. 0x0500 gives 5, and 5 & 6 is 4, so it fails. Zero is handled first because a
    // shift by 32 is undefined.
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath) {
    std::FILE* f = OpenFile(windowsPath, "rb");
    if (!f) return Refuse(windowsPath, "cannot be opened");
    std::vector<std::uint8_t> bytes;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // No bitmap within the size limits needs a larger file.
    const bool fits = size >= 0 && static_cast<std::size_t>(size) <= kMaxBitmapPixels * 4 + (std::size_t{1} << 20);
    if (fits) {
        bytes.resize(static_cast<std::size_t>(size));
        std::rewind(f);
        // A short read reuses size as its failure mark, so that the file is closed before any
        // refusal returns. An empty file passes as an empty vector, which ReadLayout refuses as
        // too short.
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) size = -1;
    }
    std::fclose(f);
    if (!fits) return Refuse(windowsPath, "file too large");
    if (size < 0) return Refuse(windowsPath, "cannot be read");
    return bytes;
}

}  // namespace

namespace bmp {

std::optional<Layout> ReadLayout(std::span<const std::uint8_t> file, std::string_view name) {
    const std::uint64_t size = file.size();
    // 18 bytes reach to the end of the info header's size field, the last one read before that
    // size is known.
    if (size < 18) return Refuse(name, "file too short");
    if (file[0] != 'B' || file[1] != 'M') return Refuse(name, "not a BMP file");
    const std::uint64_t pixelOffset = U32(file, 10);
    const std::uint64_t infoSize = U32(file, 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return Refuse(name, "unknown info header");
    // Covers the fixed reads below: the core header's end at byte 25, those of the longer headers
    // at byte 49.
    if (14 + infoSize > size) return Refuse(name, "info header past the end of the file");

    std::int64_t width, height;
    std::uint32_t bitCount, compression = 0, coloursUsed = 0;
    Layout layout;
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes, RGB triples
        width = U16(file, 18);
        height = U16(file, 20);
        bitCount = U16(file, 24);
        layout.entrySize = 3;
    } else {
        width = static_cast<std::int32_t>(U32(file, 18));
        height = static_cast<std::int32_t>(U32(file, 22));
        bitCount = U16(file, 28);
        compression = U32(file, 30);
        coloursUsed = U32(file, 46);
    }
    BitmapHeader& header = layout.header;
    header.topDown = height < 0;
    // Held in 64 bits, so even the lowest 32-bit height can be negated; the limits then refuse it.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0) return Refuse(name, "bad size");
    // Every compression is held to the limits before anything is decoded: a
    // run-length file of a few bytes may declare any size.
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxBitmapPixels)
        return Refuse(name, "size past the limits");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Refuse(name, "unsupported depth");
    const auto kind = static_cast<Compression>(compression);
    const bool rle = kind == Compression::Rle8 || kind == Compression::Rle4;
    const bool known = kind == Compression::Rgb || (kind == Compression::Rle8 && bitCount == 8) ||
                       (kind == Compression::Rle4 && bitCount == 4) ||
                       (kind == Compression::BitFields && (bitCount == 16 || bitCount == 32));
    // Run-length data codes its rows from the bottom up, so a top-down one is refused. A
    // compression number outside the enum matches no known case and ends here too.
    if (!known || (rle && header.topDown)) return Refuse(name, "unsupported compression");
    layout.compression = kind;

    std::uint64_t tableStart = 14 + infoSize;
    if (layout.compression == Compression::BitFields) {
        // The three masks follow the plain header; the longer headers hold them.
        const std::uint64_t masksAt = 14 + 40;
        // With the 40-byte header the masks take bytes 54 to 65 and the colour table starts at 66.
        // From 52 bytes on, the same bytes belong to the header and are already counted.
        if (infoSize == 40) tableStart += 12;
        if (masksAt + 12 > size) return Refuse(name, "bit-field masks past the end of the file");
        for (std::size_t i = 0; i < 3; ++i) layout.masks[i] = U32(file, masksAt + 4 * i);
        for (std::uint32_t mask : layout.masks)
            if (!Contiguous(mask)) return Refuse(name, "bit-field mask not contiguous");
    } else if (bitCount == 16) {
        // Without masks of their own, 16-bit pixels are five bits a component with the top bit
        // unused.
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bitCount == 32) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    std::uint64_t colours = 0;
    if (bitCount <= 8) {
        // A count of 0 means the full table, 16 entries for 4 bits. Deeper files keep 0 colours,
        // whatever their header says.
        colours = coloursUsed != 0 ? coloursUsed : 1u << bitCount;
        if (colours > 256) return Refuse(name, "more than 256 colours");
    }
    // For an 8-bit file with a 40-byte header and a full table this needs 54 + 256 * 4 = 1078
    // bytes.
    if (tableStart + colours * layout.entrySize > size) return Refuse(name, "colour table past the end of the file");
    if (pixelOffset < 14 + infoSize || pixelOffset >= size) return Refuse(name, "pixel data outside the file");
    // Rounds the bits up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so 8 words or
    // 32 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // The length of run-length data is not known before decoding, so for it only the start is
    // checked here and the decoder has to bound its own reads.
    if (!rle && pixelOffset + rowBytes * static_cast<std::uint64_t>(height) > size)
        return Refuse(name, "pixel rows past the end of the file");
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.bitCount = static_cast<int>(bitCount);
    header.colourCount = static_cast<int>(colours);
    layout.tableStart = static_cast<std::size_t>(tableStart);
    layout.pixelStart = static_cast<std::size_t>(pixelOffset);
    layout.rowBytes = static_cast<std::size_t>(rowBytes);
    return layout;
}

}  // namespace bmp

std::optional<BitmapHeader> CheckBitmapHeader(std::span<const std::uint8_t> file, std::string_view name) {
    const auto layout = bmp::ReadLayout(file, name);
    if (!layout) return std::nullopt;
    return layout->header;
}

// Runs the same check as CheckBitmapHeader, so DecodePixels sees only accepted layouts. A file
// within the limits can still need 64 MiB of 32-bit pixels, hence the catch: a failed allocation
// becomes a refusal.
std::optional<Bitmap> DecodeBitmap(std::span<const std::uint8_t> file, std::string_view name) {
    const auto layout = bmp::ReadLayout(file, name);
    if (!layout) return std::nullopt;
    try {
        return bmp::DecodePixels(file, *layout);
    } catch (const std::bad_alloc&) {
        return Refuse(name, "no memory for its pixels");
    }
}

// Reads the whole file although only the header is returned, because the check compares the
// offsets with the real file size.
std::optional<BitmapHeader> ReadBitmapHeader(std::string_view windowsPath) {
    const auto bytes = ReadWholeFile(windowsPath);
    if (!bytes) return std::nullopt;
    return CheckBitmapHeader(*bytes, windowsPath);
}

std::optional<Bitmap> LoadBitmapFile(std::string_view windowsPath) {
    const auto bytes = ReadWholeFile(windowsPath);
    // ReadWholeFile has already logged the reason, so nothing more is logged here.
    if (!bytes) return std::nullopt;
    return DecodeBitmap(*bytes, windowsPath);
}

}  // namespace host
