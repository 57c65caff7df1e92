// Software surfaces: the pixels everything on screen is drawn into.
//
// A surface has the screen depth of the run (8, 16 or 32 bits, see
// pixel_format.h), an owned buffer cleared to pixel 0 at creation, and at most
// one source colour key. Its operations behave as a display driver's do: a fill
// or blit whose rectangles do not lie wholly inside both surfaces is refused
// and draws nothing (callers clip first), and a lost surface draws nothing
// until it is restored. Nothing here ever writes outside a buffer.
//
// Surfaces are plain memory and are never really lost; the lost flag and the
// lock failure are hooks with which tests walk the restore and failure paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/video/palette.h"
#include "host/video/pixel_format.h"

namespace host {

// Edges left and top inclusive, right and bottom exclusive.
struct SurfaceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend bool operator==(const SurfaceRect&, const SurfaceRect&) = default;
};

enum class BlitResult {
    Ok,
    InvalidRect,  // empty, or not wholly inside its surface: nothing drawn
    Lost,         // a surface taking part is lost: nothing drawn
    BadFormat,    // the surfaces differ in depth
};

// Surfaces made from outside data (bitmap headers, sizes from project files)
// are refused above these limits instead of exhausting memory.
inline constexpr int kMaxSurfaceSide = 16384;
inline constexpr std::size_t kMaxSurfaceBytes = std::size_t{512} << 20;

// Whether a surface of this size and depth may be made.
bool SurfaceSizeAllowed(int width, int height, int bitsPerPixel);

struct LockedPixels {
    std::uint8_t* bits = nullptr;
    int pitch = 0;  // bytes from one row to the next
};

class Surface {
public:
    // Null (with one log line) for an unsupported depth, a size that is not
    // positive or past the limits, or when memory runs out.
    static std::shared_ptr<Surface> Create(int width, int height, int bitsPerPixel);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bits; }
    int BytesPerPixel() const { return m_bits / 8; }
    int Pitch() const { return m_pitch; }
    PixelMasks Masks() const { return MasksOfDepth(m_bits); }

    // Source colour key: source pixels equal to it are skipped by keyed blits.
    // The whole pixel is compared (at 32 bits byte 3 too).
    void SetColorKey(std::uint32_t key) { m_key = key & PixelMask(); }
    void ClearColorKey() { m_key.reset(); }
    std::optional<std::uint32_t> ColorKey() const { return m_key; }

    BlitResult Fill(const SurfaceRect& rect, std::uint32_t pixel);
    // A 1:1 copy of sourceRect to (x, y). Keyed without a key on the source
    // copies opaque (logged once per source surface). Source and destination
    // may be the same surface, overlapping or not.
    BlitResult Blt(int x, int y, const Surface& source, const SurfaceRect& sourceRect, bool keyed);
    // Nearest-neighbour scaling of sourceRect onto dest: destination column
    // d takes source column sourceLeft + (d - destLeft) * sourceWidth / destWidth
    // (integer division), rows likewise.
    BlitResult BltStretch(const SurfaceRect& dest, const Surface& source, const SurfaceRect& sourceRect, bool keyed);

    // The whole surface; empty when lost or when the failure hook is set.
    // Locks nest (a lock user may lock a surface it already holds).
    std::optional<LockedPixels> Lock();
    void Unlock();
    bool IsLocked() const { return m_lockCount > 0; }

    // Read access without a lock, for copying a finished frame.
    std::span<const std::uint8_t> Bytes() const { return m_pixels; }

    // The palette shown with this surface (the primary at 8 bits).
    void AttachPalette(std::shared_ptr<Palette> palette) { m_palette = std::move(palette); }
    const std::shared_ptr<Palette>& AttachedPalette() const { return m_palette; }

    // Test hooks.
    void SetLost(bool lost) { m_lost = lost; }
    bool IsLost() const { return m_lost; }
    // Makes a lost surface usable again; its pixels are kept.
    bool Restore() {
        m_lost = false;
        return true;
    }
    void SetLockFailure(bool fail) { m_failLocks = fail; }

    // Surfaces in existence, for the leak check at release.
    static int LiveCount();

private:
    Surface(int width, int height, int bits, int pitch, std::vector<std::uint8_t> pixels);
    std::uint32_t PixelMask() const { return m_bits == 32 ? 0xFFFFFFFFu : (1u << m_bits) - 1; }
    bool Contains(const SurfaceRect& r) const {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= m_width &&
               r.bottom <= m_height;
    }
    std::uint8_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_pitch; }
    const std::uint8_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_pitch; }
    bool KeyFor(bool keyed, std::uint32_t* key) const;

    int m_width, m_height, m_bits, m_pitch;
    std::vector<std::uint8_t> m_pixels;
    std::optional<std::uint32_t> m_key;
    std::shared_ptr<Palette> m_palette;
    int m_lockCount = 0;
    bool m_lost = false;
    bool m_failLocks = false;
    mutable bool m_warnedNoKey = false;
};

// Holds a lock for a scope; IsLocked() false when the lock failed.
class SurfaceLock {
public:
    explicit SurfaceLock(Surface* surface) : m_surface(surface) {
        if (m_surface) m_pixels = m_surface->Lock();
    }
    ~SurfaceLock() {
        if (m_pixels) m_surface->Unlock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool IsLocked() const { return m_pixels.has_value(); }
    std::uint8_t* Bits() const { return m_pixels ? m_pixels->bits : nullptr; }
    int Pitch() const { return m_pixels ? m_pixels->pitch : 0; }

private:
    Surface* m_surface;
    std::optional<LockedPixels> m_pixels;
};

// A finished picture as 0x00RRGGBB, rows top first: at 8 bits through the
// palette given (black without one). out must hold Width() * Height() values.
void ConvertToRgb(const Surface& surface, const Palette* palette, std::span<std::uint32_t> out);

}  // namespace host
