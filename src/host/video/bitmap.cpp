// SDL's BMP loader and surface conversion work on memory only; they touch no
// video state and may run on the game thread, which loads the bitmaps.
#include "host/video/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "host/log_sink.h"
#include "host/paths.h"
#include "host/video/surface.h"

namespace host {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

std::uint32_t U16(std::span<const std::uint8_t> f, std::size_t at) { return f[at] | f[at + 1] << 8; }
std::uint32_t U32(std::span<const std::uint8_t> f, std::size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<std::uint32_t>(f[at + 3]) << 24;
}

std::nullopt_t Refuse(std::string_view name, const char* reason) {
    LogLineF("Bitmap %s refused: %s", std::string(name).c_str(), reason);
    return std::nullopt;
}

// A component of a pixel (little-endian value) under its mask, as 0..255.
std::uint32_t Widen(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t maximum = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * std::uint64_t{255} / maximum);
}

struct SdlSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath) {
    std::FILE* f = OpenFile(windowsPath, "rb");
    if (!f) return Refuse(windowsPath, "cannot be opened");
    std::vector<std::uint8_t> bytes;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // No bitmap within the surface limits needs a larger file.
    const bool fits = size >= 0 && static_cast<std::size_t>(size) <= kMaxSurfaceBytes + (std::size_t{1} << 20);
    if (fits) {
        bytes.resize(static_cast<std::size_t>(size));
        std::rewind(f);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) size = -1;
    }
    std::fclose(f);
    if (!fits) return Refuse(windowsPath, "file too large");
    if (size < 0) return Refuse(windowsPath, "cannot be read");
    return bytes;
}

}  // namespace

std::optional<BitmapHeader> CheckBitmapHeader(std::span<const std::uint8_t> file, std::string_view name) {
    const std::uint64_t size = file.size();
    if (size < 18) return Refuse(name, "file too short");
    if (file[0] != 'B' || file[1] != 'M') return Refuse(name, "not a BMP file");
    const std::uint64_t pixelOffset = U32(file, 10);
    const std::uint64_t infoSize = U32(file, 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return Refuse(name, "unknown info header");
    if (14 + infoSize > size) return Refuse(name, "info header past the end of the file");

    std::int64_t width, height;
    std::uint32_t bitCount, compression = kRgb, coloursUsed = 0;
    std::uint64_t entrySize = 4;
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes, RGB triples
        width = U16(file, 18);
        height = U16(file, 20);
        bitCount = U16(file, 24);
        entrySize = 3;
    } else {
        width = static_cast<std::int32_t>(U32(file, 18));
        height = static_cast<std::int32_t>(U32(file, 22));
        bitCount = U16(file, 28);
        compression = U32(file, 30);
        coloursUsed = U32(file, 46);
    }
    BitmapHeader header;
    header.topDown = height < 0;
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0) return Refuse(name, "bad size");
    if (!SurfaceSizeAllowed(static_cast<int>(std::min<std::int64_t>(width, INT32_MAX)),
                            static_cast<int>(std::min<std::int64_t>(height, INT32_MAX)), 32))
        return Refuse(name, "size past the limits");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Refuse(name, "unsupported depth");
    const bool rle = compression == kRle8 || compression == kRle4;
    const bool known = compression == kRgb || (compression == kRle8 && bitCount == 8) ||
                       (compression == kRle4 && bitCount == 4) ||
                       (compression == kBitFields && (bitCount == 16 || bitCount == 32));
    if (!known || (rle && header.topDown)) return Refuse(name, "unsupported compression");

    std::uint64_t tableStart = 14 + infoSize;
    if (infoSize == 40 && compression == kBitFields) tableStart += 12;  // the three masks
    std::uint64_t colours = 0;
    if (bitCount <= 8) {
        colours = coloursUsed != 0 ? coloursUsed : 1u << bitCount;
        if (colours > 256) return Refuse(name, "more than 256 colours");
    }
    if (tableStart + colours * entrySize > size) return Refuse(name, "colour table past the end of the file");
    if (pixelOffset < 14 + infoSize || pixelOffset >= size) return Refuse(name, "pixel data outside the file");
    if (!rle) {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
        if (pixelOffset + rowBytes * static_cast<std::uint64_t>(height) > size)
            return Refuse(name, "pixel rows past the end of the file");
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.bitCount = static_cast<int>(bitCount);
    header.colourCount = static_cast<int>(colours);
    return header;
}

std::optional<Bitmap> DecodeBitmap(std::span<const std::uint8_t> file, std::string_view name) {
    const std::optional<BitmapHeader> header = CheckBitmapHeader(file, name);
    if (!header) return std::nullopt;
    SdlSurface loaded(SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
    if (!loaded) return Refuse(name, SDL_GetError());
    if (loaded->w != header->width || loaded->h != header->height) return Refuse(name, "decoded size differs");

    Bitmap bitmap;
    bitmap.width = header->width;
    bitmap.height = header->height;
    bitmap.fileBitCount = header->bitCount;
    const std::size_t w = static_cast<std::size_t>(bitmap.width);
    if (header->bitCount <= 8) {
        const SDL_Palette* palette = loaded->format->palette;
        if (loaded->format->format != SDL_PIXELFORMAT_INDEX8 || palette == nullptr)
            return Refuse(name, "decoded without its colour table");
        bitmap.indexed = true;
        bitmap.indices.resize(w * bitmap.height);
        const auto* rows = static_cast<const std::uint8_t*>(loaded->pixels);
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(bitmap.indices.data() + y * w, rows + static_cast<std::size_t>(y) * loaded->pitch, w);
        const int count = std::min(header->colourCount, palette->ncolors);
        for (int i = 0; i < count; ++i) {
            const SDL_Color& c = palette->colors[i];
            bitmap.colours.push_back(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
        }
        return bitmap;
    }
    // Our own widening of each component to 0..255 (c * 255 / maximum):
    // SDL's conversion tops 6-bit green out at 254.
    const SDL_PixelFormat& format = *loaded->format;
    const int bytes = format.BytesPerPixel;
    if (bytes < 2 || bytes > 4) return Refuse(name, "decoded in an unexpected format");
    bitmap.rgb.resize(w * bitmap.height);
    const auto* rows = static_cast<const std::uint8_t*>(loaded->pixels);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* in = rows + static_cast<std::size_t>(y) * loaded->pitch;
        std::uint32_t* out = bitmap.rgb.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, in + x * bytes, bytes);
            out[x] = Widen(p, format.Rmask) << 16 | Widen(p, format.Gmask) << 8 | Widen(p, format.Bmask);
        }
    }
    return bitmap;
}

std::optional<BitmapHeader> ReadBitmapHeader(std::string_view windowsPath) {
    const auto bytes = ReadWholeFile(windowsPath);
    if (!bytes) return std::nullopt;
    return CheckBitmapHeader(*bytes, windowsPath);
}

std::optional<Bitmap> LoadBitmapFile(std::string_view windowsPath) {
    const auto bytes = ReadWholeFile(windowsPath);
    if (!bytes) return std::nullopt;
    return DecodeBitmap(*bytes, windowsPath);
}

}  // namespace host
