// Fills and blits with the clipping the game's callers rely on, and the
// conversions between colour-table entries and pixels.
#include <algorithm>
#include <bit>

#include "host/crt.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"

namespace {

// The switch has no default, so a host result outside the four listed falls through to
// DDERR_INVALIDOBJECT.
HRESULT FromHost(host::BlitResult result) {
    switch (result) {
        case host::BlitResult::Ok: return DD_OK;
        case host::BlitResult::InvalidRect: return DDERR_INVALIDRECT;
        case host::BlitResult::Lost: return DDERR_SURFACELOST;
        case host::BlitResult::BadFormat: return DDERR_INVALIDPIXELFORMAT;
    }
    return DDERR_INVALIDOBJECT;
}

// Edges are computed in 64 bits: positions and sizes come from data.
struct Span {
    // Half-open: high is one past the last pixel. After cutting, low may be at or above high,
    // which means the span is empty.
    std::int64_t low, high;
};

// Cuts [low, high) to [0, size) on both sides. (Cutting only the side that the
// rectangle starts past made a rectangle reaching past both sides draw nothing.)
Span CutToSize(Span s, std::int64_t size) { return {std::max<std::int64_t>(s.low, 0), std::min(s.high, size)}; }

// Narrows to the host's int coordinates by saturating. A plain cast would wrap a far-off edge
// round to the other side and could turn an empty rectangle into a large one.
host::SurfaceRect MakeRect(Span x, Span y) {
    const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(x.low), clamp(y.low), clamp(x.high), clamp(y.high)};
}

// A mask of 0 needs its own case: countr_zero would return 32, and shifting a 32-bit mask by 32 is
// undefined. A mask of 0xF800 gives 11.
std::int32_t ShiftOf(std::uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

}  // namespace

// The pixel must already be in the surface's format; no colour table is consulted. With x = -10
// and width = 700 on a surface 640 wide, the span [-10, 690) is cut to [0, 640). An empty
// rectangle is not rejected here but passed on, so the host's answer decides the result.
HRESULT DDFillRectRaw(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      DWORD pixel) {
    if (!entry.lpSurface) return DDERR_INVALIDOBJECT;
    host::Surface& s = *entry.lpSurface;
    const Span cx = CutToSize({x, std::int64_t{x} + width}, s.Width());
    const Span cy = CutToSize({y, std::int64_t{y} + height}, s.Height());
    return FromHost(s.Fill(MakeRect(cx, cy), pixel));
}

DWORD DDColorIndexToPixel(std::int32_t colorIndex) {
    // Looked up before the depth is tested, so an index outside the table is reported at 8 bits
    // too, although only its low byte is then used: 300 becomes 44.
    const host::PaletteEntry& e = ColorEntryAt(g_ColorTable, colorIndex);
    switch (g_nBitCount) {
        case 8: return static_cast<DWORD>(colorIndex) & 0xFF;
        // At 16 bits the entry's components already lie in the ranges of the pixel format, so they
        // only need shifting into place.
        case 16: return DDColorToPixel(e);
        // The red field holds the pixel's lowest byte at this depth and the blue field its third,
        // so this order restores the pixel DDReadColorTable took apart.
        default: return static_cast<DWORD>(e.blue) << 16 | e.green << 8 | e.red;
    }
}

HRESULT DDFillRect(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t colorIndex) {
    return DDFillRectRaw(entry, x, y, width, height, DDColorIndexToPixel(colorIndex));
}

HRESULT DDClear(SurfaceData& entry, std::int32_t colorIndex) {
    // Needed although the fill tests it too, because the surface's size is read before the fill is
    // called.
    if (!entry.lpSurface) return DDERR_INVALIDOBJECT;
    return DDFillRect(entry, 0, 0, entry.lpSurface->Width(), entry.lpSurface->Height(), colorIndex);
}

// Works out a source rectangle and a destination corner, and cuts both surfaces' edges out of the
// source spans, since the copy is unscaled. The steps build on each other: source limits first,
// then the destination's left and top, then its right and bottom using the moved corner.
HRESULT DDBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, DWORD flags) {
    if (!dest.lpSurface || !source.lpSurface) return DDERR_INVALIDOBJECT;
    const host::Surface& s = *source.lpSurface;
    const host::Surface& d = *dest.lpSurface;
    // A negative source position becomes 0 without moving the destination, so
    // the image shifts; callers depend on that.
    Span sx{std::max<std::int64_t>(sourceX, 0), std::min<std::int64_t>(std::int64_t{sourceX} + width, s.Width())};
    Span sy{std::max<std::int64_t>(sourceY, 0), std::min<std::int64_t>(std::int64_t{sourceY} + height, s.Height())};
    std::int64_t dx = x, dy = y;
    // Columns left of the destination are skipped in the source: x = -5 with a source span of [0,
    // 20) copies [5, 20) to column 0.
    if (dx < 0) {
        sx.low -= dx;
        dx = 0;
    }
    // With dx = 630 on a surface 640 wide, a 20-column span keeps 10. A start beyond the right
    // edge puts high below low, which the empty test further down catches.
    if (dx + (sx.high - sx.low) > d.Width()) sx.high = sx.low + d.Width() - dx;
    if (dy < 0) {
        sy.low -= dy;
        dy = 0;
    }
    if (dy + (sy.high - sy.low) > d.Height()) sy.high = sy.low + d.Height() - dy;
    if (sx.low >= sx.high || sy.low >= sy.high) return DDERR_INVALIDRECT;
    // Of the flags only the colour-key bit matters here; DDBLTFAST_WAIT has no effect.
    return FromHost(dest.lpSurface->Blt(static_cast<int>(dx), static_cast<int>(dy), s, MakeRect(sx, sy),
                                        (flags & DDBLTFAST_SRCCOLORKEY) != 0));
}

HRESULT DDBltStretch(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                     std::int32_t sourceHeight, DWORD flags) {
    // An empty destination counts as success even without surfaces, and leaving here keeps the
    // ratios below from dividing by zero.
    if (width <= 0 || height <= 0) return DD_OK;
    if (!dest.lpSurface || !source.lpSurface) return DDERR_INVALIDOBJECT;
    const host::Surface& s = *source.lpSurface;
    const std::int64_t dw = dest.lpSurface->Width(), dh = dest.lpSurface->Height();
    // Source pixels per destination pixel, taken from the sizes as passed, before either rectangle
    // is cut.
    const double rx = static_cast<double>(sourceWidth) / width;
    const double ry = static_cast<double>(sourceHeight) / height;
    Span dx{x, std::int64_t{x} + width}, dy{y, std::int64_t{y} + height};
    Span sx{sourceX, std::int64_t{sourceX} + sourceWidth}, sy{sourceY, std::int64_t{sourceY} + sourceHeight};
    // Cutting the source to its surface leaves the destination alone, so the remaining part is
    // stretched over the whole destination rectangle.
    sx.low = std::max<std::int64_t>(sx.low, 0);
    sy.low = std::max<std::int64_t>(sy.low, 0);
    sx.high = std::min<std::int64_t>(sx.high, s.Width());
    sy.high = std::min<std::int64_t>(sy.high, s.Height());
    if (dx.low < 0) {
        // A destination cut is carried back to the source through the ratio: 100 source columns
        // drawn 50 wide give rx = 2, so x = -10 skips 20 source columns. Fractions are dropped.
        sx.low += crt::DoubleToInt(rx * static_cast<double>(-dx.low));
        dx.low = 0;
    }
    if (dx.high > dw) {
        sx.high -= crt::DoubleToInt(rx * static_cast<double>(dx.high - dw));
        dx.high = dw;
    }
    if (dy.low < 0) {
        sy.low += crt::DoubleToInt(ry * static_cast<double>(-dy.low));
        dy.low = 0;
    }
    if (dy.high > dh) {
        sy.high -= crt::DoubleToInt(ry * static_cast<double>(dy.high - dh));
        dy.high = dh;
    }
    // Callers may pass the DDBlt form of the colour-key flag. Only the exact value 1 is
    // translated; other values are tested for DDBLT_KEYSRC as they are.
    const DWORD f = flags == 1 ? DDBLT_KEYSRC : flags;
    return FromHost(dest.lpSurface->BltStretch(MakeRect(dx, dy), s, MakeRect(sx, sy), (f & DDBLT_KEYSRC) != 0));
}

// Components are masked, not scaled, so they must already be in the format's range: with a maximum
// of 31, a component of 200 would become 8.
WORD DDColorToPixel(const host::PaletteEntry& entry) {
    const PixelFormatInfo& pf = PixelFormat;
    const std::uint32_t pixel = static_cast<std::uint32_t>(entry.blue & pf.nBlueMax) << pf.nBlueShift |
                                static_cast<std::uint32_t>(entry.green & pf.nGreenMax) << pf.nGreenShift |
                                static_cast<std::uint32_t>(entry.red & pf.nRedMax) << pf.nRedShift;
    return static_cast<WORD>(pixel);
}

// Must run before 16-bit colours are packed, unpacked or faded, since those all read PixelFormat.
// Without a primary surface the masks come from the depth alone.
void DDGetPixelFormat() {
    const host::PixelMasks masks =
        g_sdPrimary.lpSurface ? g_sdPrimary.lpSurface->Masks() : host::MasksOfDepth(g_nBitCount);
    PixelFormat.nRedShift = ShiftOf(masks.red);
    PixelFormat.nGreenShift = ShiftOf(masks.green);
    PixelFormat.nBlueShift = ShiftOf(masks.blue);
    // Uses the shift just stored, so the shifts have to be set first. A green mask of 0x07E0 gives
    // shift 5 and maximum 63; an absent component gives 0 for both.
    PixelFormat.nRedMax = static_cast<std::int32_t>(masks.red >> PixelFormat.nRedShift);
    PixelFormat.nGreenMax = static_cast<std::int32_t>(masks.green >> PixelFormat.nGreenShift);
    PixelFormat.nBlueMax = static_cast<std::int32_t>(masks.blue >> PixelFormat.nBlueShift);
}
