// Translucency and colour shifts.
#include <algorithm>
#include <array>

#include "platform/display/effects.h"
#include "platform/display/fx_pixel_formats.h"

namespace {

using fx::Area;
using fx::Plane;
using fx::Rgb;

// A mapping of the 256 byte values, applied `times` times: composed by
// squaring, so that any count costs a handful of table passes.
using ByteMap = std::array<std::uint8_t, 256>;

// Returns step applied `times` times. Each set bit of times applies the current power to result,
// and each round doubles that power. For 5, binary 101, result takes the first power and then the
// fourth. At most 32 rounds are needed, and a count of 0 gives the identity map.
ByteMap Power(ByteMap step, std::uint32_t times) {
    ByteMap result;
    for (int i = 0; i < 256; ++i) result[i] = static_cast<std::uint8_t>(i);
    while (times != 0) {
        if (times & 1)
            for (auto& v : result) v = step[v];
        ByteMap squared;
        // The square needs its own array: written in place, later entries would read values
        // already squared.
        for (int i = 0; i < 256; ++i) squared[i] = step[step[i]];
        step = squared;
        times >>= 1;
    }
    return result;
}

// A component moved halfway toward the target, `times` times.
ByteMap HalfwayTo(std::int32_t target, std::uint32_t times) {
    // With both c and target in 0 to 255, their average fits a byte. The halving rounds down, so a
    // falling value reaches the target while a rising one stops one short: from 0 toward 255 it
    // goes 127, 191, 223 and so on to 254, and stays there.
    target = std::clamp(target, 0, 255);
    ByteMap step;
    for (int c = 0; c < 256; ++c) step[c] = static_cast<std::uint8_t>((c + target) / 2);
    return Power(step, times);
}

// The 32-bit average of two pixels, byte by byte: (a + b) / 2 without carries
// between the bytes; byte 3 is the destination's.
constexpr std::uint32_t Average32(std::uint32_t s, std::uint32_t d) {
    // Shared bits count in full and differing bits by half. The mask clears each byte's lowest
    // bit, which the shift would otherwise push into the byte below. For bytes 200 and 101 this is
    // 64 + 86 = 150, the average rounded down.
    const std::uint32_t average = (s & d) + (((s ^ d) & 0xFEFEFEu) >> 1);
    return (d & 0xFF000000u) | (average & 0xFFFFFFu);
}

}  // namespace

// Lays the source half over the destination. A destination pixel that is itself transparent has no
// colour to mix with, so it takes the source unchanged. An empty overlap, or a depth without a
// branch below, draws nothing and returns true.
bool FxTranslucent(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed, BlendTable blend) {
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    const Area a = fx::Overlap(x, y, width, height, to, sourceX, sourceY, from);
    if (a.Empty()) return true;
    if (g_nBitCount == 8) {
        // Index 0 is the transparent index of the blend: a source 0 is skipped
        // when keyed, and a destination 0 takes the source as it is.
        for (std::int64_t j = a.j0; j < a.j1; ++j) {
            // Both row pointers are moved to their rectangle's left edge, so one i, starting at
            // a.i0, addresses matching pixels in the two rows.
            const std::uint8_t* s = from.Row<std::uint8_t>(static_cast<std::int32_t>(sourceY + j)) + sourceX;
            std::uint8_t* d = to.Row<std::uint8_t>(static_cast<std::int32_t>(y + j)) + x;
            for (std::int64_t i = a.i0; i < a.i1; ++i) {
                const std::uint8_t sv = s[i];
                if (keyed && sv == 0) continue;
                // The source index is the low part of the table position and the destination index
                // the high part: source 3 over destination 2 reads entry 515. The largest
                // position, 255 + 256 * 255, is the last of the 65536 entries.
                d[i] = d[i] == 0 ? sv : blend[sv + 256 * d[i]];
            }
        }
        return true;
    }
    if (g_nBitCount == 32) {
        const std::uint32_t key = g_dwColorKey;
        for (std::int64_t j = a.j0; j < a.j1; ++j) {
            const std::uint32_t* s = from.Row<std::uint32_t>(static_cast<std::int32_t>(sourceY + j)) + sourceX;
            std::uint32_t* d = to.Row<std::uint32_t>(static_cast<std::int32_t>(y + j)) + x;
            for (std::int64_t i = a.i0; i < a.i1; ++i) {
                const std::uint32_t sv = s[i], dv = d[i];
                const std::uint32_t blended = dv == key ? sv : Average32(sv, dv);
                // A transparent source pixel writes the destination's own value back, which leaves
                // it unchanged.
                d[i] = keyed && sv == key ? dv : blended;
            }
        }
        return true;
    }
    if (g_nBitCount == 16) {
        const fx::Format16 f;
        const std::uint16_t key = static_cast<std::uint16_t>(g_dwColorKey);
        for (std::int64_t j = a.j0; j < a.j1; ++j) {
            const std::uint16_t* s = from.Row<std::uint16_t>(static_cast<std::int32_t>(sourceY + j)) + sourceX;
            std::uint16_t* d = to.Row<std::uint16_t>(static_cast<std::int32_t>(y + j)) + x;
            for (std::int64_t i = a.i0; i < a.i1; ++i) {
                const std::uint16_t sv = s[i], dv = d[i];
                if (keyed && sv == key) continue;
                if (dv == key) {
                    d[i] = sv;
                    continue;
                }
                const Rgb p = f.Split(sv), q = f.Split(dv);
                // The components are split before averaging because they share one 16-bit word,
                // where a plain sum would carry from one into the next.
                d[i] = f.Join({(p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2}, dv);
            }
        }
    }
    return true;
}

// Draws the source with its colours moved halfway toward one palette colour, `times` times over.
// The result depends on the source pixel and not on the colour already in the destination. The
// repeated shift is worked out once as byte tables, so a large count adds nothing to the cost per
// pixel.
bool FxColorShift(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed,
                  const ColorTable& palette, std::int32_t colorIndex, std::int32_t times) {
    // A count of 0 or less draws nothing at all, not even a plain copy. It also keeps a negative
    // count from turning into a huge unsigned one below.
    if (times <= 0) return true;
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    const Area a = fx::Overlap(x, y, width, height, to, sourceX, sourceY, from);
    if (a.Empty()) return true;
    const host::PaletteEntry& entry = ColorEntryAt(palette, colorIndex);
    const auto count = static_cast<std::uint32_t>(times);

    if (g_nBitCount == 8) {
        // An index outside the palette falls back to 0, which keeps the lookups inside
        // g_BlendTable.
        const std::int32_t colour = colorIndex >= 0 && colorIndex < 256 ? colorIndex : 0;
        ByteMap step;
        // One step lays the chosen colour half over index i. g_BlendTable starts as zeros, so
        // until LoadBlendTable has filled it every index maps to 0.
        for (int i = 0; i < 256; ++i) step[i] = g_BlendTable[colour + 256 * i];
        const ByteMap shifted = Power(step, count);
        const std::uint8_t key = static_cast<std::uint8_t>(g_dwColorKey);
        for (std::int64_t j = a.j0; j < a.j1; ++j) {
            const std::uint8_t* s = from.Row<std::uint8_t>(static_cast<std::int32_t>(sourceY + j)) + sourceX;
            std::uint8_t* d = to.Row<std::uint8_t>(static_cast<std::int32_t>(y + j)) + x;
            for (std::int64_t i = a.i0; i < a.i1; ++i)
                if (!keyed || s[i] != key) d[i] = shifted[s[i]];
        }
        return true;
    }
    fx::ForTrueColour([&](auto format) {
        using Pixel = typename decltype(format)::Pixel;
        const Rgb target = format.Target(entry);
        // Each component has its own target and so its own table, built before the pixel loops.
        const ByteMap red = HalfwayTo(target.r, count), green = HalfwayTo(target.g, count),
                      blue = HalfwayTo(target.b, count);
        const Pixel key = static_cast<Pixel>(g_dwColorKey);
        const Plane<Pixel> s{from}, d{to};
        for (std::int64_t j = a.j0; j < a.j1; ++j)
            for (std::int64_t i = a.i0; i < a.i1; ++i) {
                const Pixel sv = s.At(sourceX + i, sourceY + j);
                if (keyed && sv == key) continue;
                const Rgb c = format.Split(sv);
                Pixel& out = d.At(x + i, y + j);
                // The masks keep each component within its 256-entry table.
                out = format.Join({red[c.r & 255], green[c.g & 255], blue[c.b & 255]}, out);
            }
    });
    return true;
}
