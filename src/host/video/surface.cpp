/*
 * Creates plain-memory pixel buffers and copies, fills, scales and converts them row by row.
 * Surface::Create is the way in: it checks depth and size before it allocates. Each drawing call
 * first tests for lost surfaces, then for equal depth when there are two, then the rectangles, and
 * writes only after all of these pass, so a refused call leaves the pixels untouched. The loops
 * are written once as generic lambdas, and WithPixelType runs them with the integer type of the
 * depth. KeyFor settles for both blits whether a colour key applies.
 */
#include "host/video/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "host/log_sink.h"
#include "host/video/pixel_rows.h"

namespace host {
namespace {

// Raised in the constructor and lowered in the destructor, so it also balances when Create fails
// part-way. Atomic, so surfaces made or released on different threads still count correctly.
std::atomic<int> g_liveSurfaces{0};

// Calls fn with the pixel type of the depth.
template <class Fn>
void WithPixelType(int bits, Fn&& fn) {
    // The value passed to fn is only a carrier for its type, which the lambdas read back with
    // decltype. The default case means 32 bits, since Create admits no depth besides 8, 16 and 32.
    switch (bits) {
        case 8: fn(std::uint8_t{}); break;
        case 16: fn(std::uint16_t{}); break;
        default: fn(std::uint32_t{}); break;
    }
}

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: one ending at
// column 10 and one starting at column 10 give false. Meaningful only for two rectangles on the
// same surface.
bool Overlaps(const SurfaceRect& a, const SurfaceRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool SurfaceSizeAllowed(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
    // Depths below 8 count as one byte per pixel. At the largest side, 16384 x 16384, 16 bits
    // comes to exactly 512 MiB and passes, while 32 bits comes to 1 GiB and is refused.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(std::max(bitsPerPixel, 8) / 8);
    return bytes <= kMaxSurfaceBytes;
}

// The pitch is the row's byte count rounded up to a multiple of 4: 5 pixels at 8 bits give (5 + 3)
// & ~3 = 8, so three bytes of padding follow each row. Code that walks the pixels must step by the
// pitch, not by the width.
std::shared_ptr<Surface> Surface::Create(int width, int height, int bitsPerPixel) {
    if (!IsSupportedDepth(bitsPerPixel)) {
        LogLineF("Surface: depth %d is not supported", bitsPerPixel);
        return nullptr;
    }
    if (!SurfaceSizeAllowed(width, height, bitsPerPixel)) {
        LogLineF("Surface: size %d x %d refused", width, height);
        return nullptr;
    }
    // Rows start on 4-byte boundaries, as a driver's surfaces do.
    const int pitch = (width * (bitsPerPixel / 8) + 3) & ~3;
    try {
        // The vector zero-fills its bytes, which is what clears a new surface to pixel 0.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
        // The constructor is private, so make_shared cannot reach it. If allocating the
        // shared_ptr's control block throws, the shared_ptr constructor deletes the surface and
        // the catch below still returns null.
        return std::shared_ptr<Surface>(new Surface(width, height, bitsPerPixel, pitch, std::move(pixels)));
    } catch (const std::bad_alloc&) {
        LogLineF("Surface: no memory for %d x %d", width, height);
        return nullptr;
    }
}

Surface::Surface(int width, int height, int bits, int pitch, std::vector<std::uint8_t> pixels)
    : m_width(width), m_height(height), m_bits(bits), m_pitch(pitch), m_pixels(std::move(pixels)) {
    ++g_liveSurfaces;
}

Surface::~Surface() { --g_liveSurfaces; }

int Surface::LiveCount() { return g_liveSurfaces.load(); }

// A failed lock leaves the count alone, so it must not be paired with Unlock; SurfaceLock keeps to
// this. The pointer stays valid as long as the surface lives, because the buffer is never resized
// after construction.
std::optional<LockedPixels> Surface::Lock() {
    if (m_lost || m_failLocks) return std::nullopt;
    ++m_lockCount;
    return LockedPixels{m_pixels.data(), m_pitch};
}

void Surface::Unlock() {
    // A surplus Unlock is ignored, so the count cannot go below zero.
    if (m_lockCount > 0) --m_lockCount;
}

// True only when a key was asked for and the surface has one; *key is written in that case alone.
// It is called on the source, as the key belongs to the sheet and not to the target.
bool Surface::KeyFor(bool keyed, std::uint32_t* key) const {
    if (!keyed) return false;
    if (!m_key) {
        // Some sheets have no key and are still drawn "transparent" by
        // callers; they show opaque, as their authors saw them.
        if (!m_warnedNoKey) LogLine("Surface: keyed blit from a surface without a colour key, drawn opaque");
        // The flag is mutable because a blit sees its source as const. It is never reset, so a
        // sheet drawn every frame logs one line in all.
        m_warnedNoKey = true;
        return false;
    }
    *key = *m_key;
    return true;
}

BlitResult Surface::Fill(const SurfaceRect& rect, std::uint32_t pixel) {
    if (m_lost) return BlitResult::Lost;
    if (!Contains(rect)) return BlitResult::InvalidRect;
    WithPixelType(m_bits, [&](auto type) {
        using T = decltype(type);
        // Bits above the depth are dropped: 0x12345 becomes 0x2345 at 16 bits.
        const T value = static_cast<T>(pixel);
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(reinterpret_cast<T*>(Row(y)) + rect.left, rect.Width(), value);
    });
    return BlitResult::Ok;
}

BlitResult Surface::Blt(int x, int y, const Surface& source, const SurfaceRect& sourceRect, bool keyed) {
    if (m_lost || source.m_lost) return BlitResult::Lost;
    if (source.m_bits != m_bits) return BlitResult::BadFormat;
    const SurfaceRect dest{x, y, x + sourceRect.Width(), y + sourceRect.Height()};
    // Empty and inverted rectangles fail here too, so the widths and heights used below are
    // positive.
    if (!source.Contains(sourceRect) || !Contains(dest)) return BlitResult::InvalidRect;

    std::uint32_t key = 0;
    const bool useKey = source.KeyFor(keyed, &key);
    const int bpp = BytesPerPixel();
    const std::size_t rowBytes = static_cast<std::size_t>(dest.Width()) * bpp;
    const bool sameSurface = &source == this;

    if (!useKey) {
        // Whole rows of equal pitch lie back to back: one move does them all.
        if (rowBytes == static_cast<std::size_t>(m_pitch) && m_pitch == source.m_pitch) {
            // The row fills the whole pitch, so both rectangles start at column 0 and there is no
            // padding to preserve. A single memmove also copes with overlap in either direction.
            std::memmove(Row(dest.top), source.Row(sourceRect.top), rowBytes * dest.Height());
            return BlitResult::Ok;
        }
        // Rows run away from the overlap; memmove takes care of one row.
        const bool upward = sameSurface && dest.top > sourceRect.top;
        // Moving rows 0..99 down to 10..109 on one surface overwrites source row 10 with the first
        // row copied. Going from the last row up reads each source row before it is overwritten.
        for (int i = 0; i < dest.Height(); ++i) {
            const int r = upward ? dest.Height() - 1 - i : i;
            std::memmove(Row(dest.top + r) + static_cast<std::size_t>(dest.left) * bpp,
                         source.Row(sourceRect.top + r) + static_cast<std::size_t>(sourceRect.left) * bpp,
                         rowBytes);
        }
        return BlitResult::Ok;
    }

    // A keyed copy reads and writes every pixel; an overlapping one goes
    // through a copy of the source so that no pixel is read after it was written.
    std::vector<std::uint8_t> staged;
    const std::uint8_t* from = nullptr;
    std::size_t fromPitch = 0;
    // CopyKeyed declares its rows __restrict, so overlapping rectangles must not reach it
    // directly. The staged copy holds just the rectangle, hence its pitch is rowBytes.
    if (sameSurface && Overlaps(dest, sourceRect)) {
        staged.resize(rowBytes * dest.Height());
        for (int r = 0; r < dest.Height(); ++r)
            std::memcpy(staged.data() + r * rowBytes,
                        source.Row(sourceRect.top + r) + static_cast<std::size_t>(sourceRect.left) * bpp, rowBytes);
        from = staged.data();
        fromPitch = rowBytes;
    } else {
        from = source.Row(sourceRect.top) + static_cast<std::size_t>(sourceRect.left) * bpp;
        fromPitch = static_cast<std::size_t>(source.m_pitch);
    }
    WithPixelType(m_bits, [&](auto type) {
        using T = decltype(type);
        // SetColorKey has already masked the key to the depth, so the cast to T loses nothing.
        for (int r = 0; r < dest.Height(); ++r)
            pixel_rows::CopyKeyed(reinterpret_cast<T*>(Row(dest.top + r)) + dest.left,
                                  reinterpret_cast<const T*>(from + r * fromPitch), dest.Width(), static_cast<T>(key));
    });
    return BlitResult::Ok;
}

BlitResult Surface::BltStretch(const SurfaceRect& dest, const Surface& source, const SurfaceRect& sourceRect, bool keyed) {
    if (m_lost || source.m_lost) return BlitResult::Lost;
    if (source.m_bits != m_bits) return BlitResult::BadFormat;
    if (!source.Contains(sourceRect) || !Contains(dest)) return BlitResult::InvalidRect;
    // Equal sizes need no sampling, and Blt has the faster row copies.
    if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height())
        return Blt(dest.left, dest.top, source, sourceRect, keyed);

    std::uint32_t key = 0;
    const bool useKey = source.KeyFor(keyed, &key);
    const int bpp = BytesPerPixel();
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    const int dw = dest.Width(), dh = dest.Height();

    // A stretch onto its own surface samples a copy of the source.
    std::vector<std::uint8_t> staged;
    const std::uint8_t* from = source.Row(sourceRect.top) + static_cast<std::size_t>(sourceRect.left) * bpp;
    std::size_t fromPitch = static_cast<std::size_t>(source.m_pitch);
    if (&source == this && Overlaps(dest, sourceRect)) {
        const std::size_t rowBytes = static_cast<std::size_t>(sw) * bpp;
        staged.resize(rowBytes * sh);
        for (int r = 0; r < sh; ++r) std::memcpy(staged.data() + r * rowBytes, from + r * fromPitch, rowBytes);
        from = staged.data();
        fromPitch = rowBytes;
    }

    // A whole multiple of the width (a sprite at twice or three times its
    // size) writes each source pixel that many times: the same pixels as the
    // column table gives, without reading through it.
    const int factor = sw > 0 && dw % sw == 0 ? dw / sw : 0;
    // Used only when the width is not a whole multiple. From 3 columns to 7 the table is 0, 0, 0,
    // 1, 1, 2, 2; the last entry stays below sw because d is less than dw.
    std::vector<int> columns(factor != 0 ? 0 : dw);
    for (int d = 0; d < static_cast<int>(columns.size()); ++d)
        columns[d] = static_cast<int>(static_cast<std::int64_t>(d) * sw / dw);

    WithPixelType(m_bits, [&](auto type) {
        using T = decltype(type);
        const T k = static_cast<T>(key);
        for (int r = 0; r < dh; ++r) {
            // Rows use the same integer division, whichever column path is taken. With a factor of
            // 1 the width is unchanged and only the rows are scaled.
            const int sr = static_cast<int>(static_cast<std::int64_t>(r) * sh / dh);
            const T* s = reinterpret_cast<const T*>(from + sr * fromPitch);
            T* d = reinterpret_cast<T*>(Row(dest.top + r)) + dest.left;
            if (factor == 2) {
                for (int c = 0; c < sw; ++c, d += 2)
                    if (const T v = s[c]; !useKey || v != k) d[0] = d[1] = v;
            } else if (factor != 0) {
                for (int c = 0; c < sw; ++c, d += factor)
                    if (const T v = s[c]; !useKey || v != k) std::fill_n(d, factor, v);
            } else if (useKey) {
                for (int c = 0; c < dw; ++c)
                    if (const T v = s[columns[c]]; v != k) d[c] = v;
            } else {
                for (int c = 0; c < dw; ++c) d[c] = s[columns[c]];
            }
        }
    });
    return BlitResult::Ok;
}

void ConvertToRgb(const Surface& surface, const Palette* palette, std::span<std::uint32_t> out) {
    const int w = surface.Width(), h = surface.Height();
    // Too small an output span is left wholly unwritten, with no report to the caller.
    if (out.size() < static_cast<std::size_t>(w) * h) return;
    const std::uint8_t* bytes = surface.Bytes().data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * surface.Pitch();
        std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * w;
        switch (surface.BitsPerPixel()) {
            case 8:
                for (int x = 0; x < w; ++x) {
                    if (!palette) {
                        o[x] = 0;
                        continue;
                    }
                    const PaletteEntry& e = palette->Entries()[row[x]];
                    o[x] = static_cast<std::uint32_t>(e.red) << 16 | e.green << 8 | e.blue;
                }
                break;
            case 16:
                for (int x = 0; x < w; ++x) {
                    // memcpy reads the pixel without assuming alignment or aliasing through the
                    // byte pointer. For example 0xF800 has red 31 and comes out as 0xFF0000.
                    std::uint16_t p;
                    std::memcpy(&p, row + 2 * x, 2);
                    o[x] = RgbFromPixel(16, p);
                }
                break;
            default:
                for (int x = 0; x < w; ++x) {
                    std::uint32_t p;
                    std::memcpy(&p, row + 4 * x, 4);
                    // Byte 3 is dropped here, although keyed blits do compare it.
                    o[x] = p & 0xFFFFFF;
                }
                break;
        }
    }
}

}  // namespace host
