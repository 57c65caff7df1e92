/*
 * Fills colour tables from bitmaps, fades the picture to or from a single colour, and rotates
 * ranges of entries. A fade is called once per step until it returns true: it turns its angle into
 * a blend level, draws that level, then moves the angle. At 8 bits a step rewrites the palette. At
 * other depths the first step copies the back buffer to the work surface and each step blends from
 * that copy, so errors do not build up and the work surface must stay untouched until the fade
 * ends.
 */
#include "platform/display/color_table.h"

#include <algorithm>
#include <cmath>

#include "host/crt.h"
#include "host/video/bitmap.h"
#include "platform/base/log.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

// 16-bit components are widened to 0..255 for blending and narrowed back.
constexpr std::int32_t Widen(std::int32_t c, std::int32_t maximum) { return maximum ? c * 255 / maximum : 0; }
// Divides by the constant 255, so unlike Widen it needs no test for a maximum of 0.
constexpr std::int32_t Narrow(std::int32_t wide, std::int32_t maximum) { return wide * maximum / 255; }

// Fixed-point mix with 256 as the whole, which makes the division a shift. Colour 0, source 200
// and level 128 give 25600 >> 8 = 100. Byte inputs with a level of 0 to 256 stay within 0..255.
constexpr std::int32_t Blend(std::int32_t colour, std::int32_t level, std::int32_t source) {
    return (colour * (256 - level) + level * source) >> 8;
}

// The range first..last cut to the table.
bool CutRange(std::int32_t& first, std::int32_t& last) {
    // Changes the caller's variables in place: -5..300 becomes 0..255. A false result means no
    // entry is left, and the range must not be used.
    first = std::max(first, 0);
    last = std::min(last, 255);
    return first <= last;
}

void SetHardwarePalette(const ColorTable& entries, std::int32_t first, std::int32_t last) {
    if (lpDDPal && CutRange(first, last))
        lpDDPal->SetEntries(first, std::span<const host::PaletteEntry>(entries).subspan(first, last - first + 1));
}

// The step's picture: the palette at 8 bits, else the frozen picture of the
// work surface faded into the back buffer.
void DrawFade(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t level, std::int32_t red,
              std::int32_t green, std::int32_t blue, const ColorTable& source) {
    // At 8 bits the blended entries are stored in the table first and sent to the palette from
    // there. At other depths the table, the range and the source table play no part: the whole
    // picture fades.
    if (g_nBitCount == 8) {
        FxBlendPalette(entries, first, last, level, red, green, blue, source);
        SetHardwarePalette(entries, first, last);
    } else {
        FxColorFade(g_sdBack, level, red, green, blue, g_sdWork);
    }
}

void FreezePicture() {
    // At 8 bits the pixels stay as they are during a fade, so no copy is needed. Flags of 0 copy
    // without a colour key, so pixels of the transparent colour are frozen too.
    if (g_nBitCount != 8) DDBlt(g_sdWork, 0, 0, g_sdWork.nWidth, g_sdWork.nHeight, g_sdBack, 0, 0, 0);
}

}  // namespace

BYTE PaletteFlagOf(std::int32_t index) { return index < 10 || index >= 246 ? PC_EXPLICIT : PC_RESERVED; }

const host::PaletteEntry& ColorEntryAt(const ColorTable& table, std::int32_t index) {
    if (index >= 0 && index < 256) [[likely]]
        return table[index];
    // One flag serves all tables, so only the first bad index of the whole run is logged.
    static bool reported = false;
    if (!reported) Log("colour index %d outside the colour table", index);
    reported = true;
    return table[0];
}

// A false return leaves the table unchanged. On success the file's colours are stored first, and
// above 8 bits they are then replaced by what the screen format makes of them.
bool DDLoadPaletteFromFile(ColorTable& table, std::string_view fileName) {
    const auto bitmap = host::LoadBitmapFile(fileName);
    if (!bitmap) return false;
    if (!bitmap->indexed) {
        // Without a colour table there are no colours to take.
        Log("%s has no colour table", std::string(fileName).c_str());
        return false;
    }
    // A shorter colour table leaves the entries past it as they were.
    for (std::size_t i = 0; i < bitmap->colours.size() && i < 256; ++i) {
        // Packed with red in the third byte: 0x102030 gives red 0x10, green 0x20 and blue 0x30.
        const std::uint32_t c = bitmap->colours[i];
        table[i] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                    PaletteFlagOf(static_cast<std::int32_t>(i))};
    }
    if (g_nBitCount == 8) {
        if (lpDDPal) lpDDPal->SetEntries(0, table);
        return true;
    }
    // In true colour the table holds the colours as the screen format shows them.
    SurfaceData temporary;
    // Loads the same file again, converted to the screen depth, and reads its colour block back.
    // If this load fails, the plain file colours stay in the table and the result is still true.
    if (DDLoadBitmap(temporary, fileName, 0, g_nBitCount, DD_MEMORY_SYSTEM, false, 0, 0) == 0)
        DDReadColorTable(table, temporary);
    return true;
}

// Reads a block of 16 by 16 pixels that starts at row 8, one pixel per entry: entry 37 is at x =
// 5, y = 10. The palette flags are left as they were.
bool DDReadColorTable(ColorTable& table, SurfaceData& entry) {
    cSurfaceLock lock(entry);
    if (!lock.IsLocked()) return false;
    // The depth comes from the surface itself, not the display state. At depths other than 16 and
    // 32 the entries stay unchanged, though the result is true.
    const int bits = entry.lpSurface->BitsPerPixel();
    for (int i = 0; i < 256; ++i) {
        const int x = i % 16, y = 8 + i / 16;
        // A bitmap too small for the colour block leaves those entries unchanged.
        if (x >= lock.Width() || y >= lock.Height()) continue;
        host::PaletteEntry& e = table[i];
        if (bits == 16) {
            const std::uint32_t p = lock.Row<std::uint16_t>(y)[x];
            e.red = static_cast<std::uint8_t>((p >> PixelFormat.nRedShift) & PixelFormat.nRedMax);
            e.green = static_cast<std::uint8_t>((p >> PixelFormat.nGreenShift) & PixelFormat.nGreenMax);
            e.blue = static_cast<std::uint8_t>((p >> PixelFormat.nBlueShift) & PixelFormat.nBlueMax);
        } else if (bits == 32) {
            const std::uint32_t p = lock.Row<std::uint32_t>(y)[x];
            e.red = static_cast<std::uint8_t>(p);
            e.green = static_cast<std::uint8_t>(p >> 8);
            e.blue = static_cast<std::uint8_t>(p >> 16);
        }
    }
    return true;
}

// Each entry is read before its own slot is written, so out and source may be the same table;
// repeated steps would then blend from already faded colours. Written entries get PC_RESERVED,
// including those at the ends of the table.
void FxBlendPalette(ColorTable& out, std::int32_t first, std::int32_t last, std::int32_t level, std::int32_t red,
                    std::int32_t green, std::int32_t blue, const ColorTable& source) {
    if (!CutRange(first, last)) return;
    const std::int32_t l = static_cast<std::uint16_t>(level);
    for (std::int32_t i = first; i <= last; ++i) {
        const host::PaletteEntry& s = source[i];
        out[i] = {static_cast<std::uint8_t>(Blend(red, l, s.red)), static_cast<std::uint8_t>(Blend(green, l, s.green)),
                  static_cast<std::uint8_t>(Blend(blue, l, s.blue)), PC_RESERVED};
    }
}

// Fades the area the two surfaces share, measured from the top left corner. A depth other than 16
// or 32 draws nothing and still returns true.
bool FxColorFade(SurfaceData& dest, std::int32_t level, std::int32_t red, std::int32_t green, std::int32_t blue,
                 SurfaceData& source) {
    cSurfaceLock to(dest), from(source);
    if (!to.IsLocked() || !from.IsLocked()) return false;
    const std::int32_t l = static_cast<std::uint16_t>(level);
    const int width = std::min(to.Width(), from.Width()), height = std::min(to.Height(), from.Height());
    if (g_nBitCount == 16) {
        const PixelFormatInfo& pf = PixelFormat;
        for (int y = 0; y < height; ++y) {
            const std::uint16_t* s = from.Row<std::uint16_t>(y);
            std::uint16_t* d = to.Row<std::uint16_t>(y);
            for (int x = 0; x < width; ++x) {
                const std::int32_t p = s[x];
                const auto fade = [&](std::int32_t colour, std::int32_t shift, std::int32_t maximum) {
                    // The fade colour is given in 0..255 at every depth, so the component is
                    // widened to match before blending. Green 63 of 63 fading to 0 at level 128
                    // widens to 255, blends to 127 and narrows to 31. The mask on the next line
                    // keeps an out-of-range result from spilling into neighbouring components.
                    const std::int32_t wide = Blend(colour, l, Widen((p >> shift) & maximum, maximum));
                    return static_cast<std::uint32_t>(Narrow(wide, maximum) & maximum) << shift;
                };
                d[x] = static_cast<std::uint16_t>(fade(red, pf.nRedShift, pf.nRedMax) |
                                                  fade(green, pf.nGreenShift, pf.nGreenMax) |
                                                  fade(blue, pf.nBlueShift, pf.nBlueMax));
            }
        }
    } else if (g_nBitCount == 32) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* s = from.Row<std::uint8_t>(y);
            std::uint8_t* d = to.Row<std::uint8_t>(y);
            for (int x = 0; x < width; ++x) {
                // In memory a 32-bit pixel is blue, green, red and a fourth byte, which is not
                // written in the destination.
                d[4 * x + 2] = static_cast<std::uint8_t>(Blend(red, l, s[4 * x + 2]));
                d[4 * x + 1] = static_cast<std::uint8_t>(Blend(green, l, s[4 * x + 1]));
                d[4 * x + 0] = static_cast<std::uint8_t>(Blend(blue, l, s[4 * x + 0]));
            }
        }
    }
    return true;
}

std::int32_t FxFadeLevel(double angle) { return crt::DoubleToInt(256.0 * std::sin(angle * kDegree)); }

bool FxFadeOut(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t red, std::int32_t green,
               std::int32_t blue, double step, const ColorTable& source, bool finish) {
    // An angle of exactly 90 marks a fade that has not started. The copy comes before the finish
    // test, so a fade ended on its first call still has a frozen picture to draw from.
    if (g_dFadeOutAngle == 90.0) FreezePicture();
    if (finish) g_dFadeOutAngle = 0.0;
    DrawFade(entries, first, last, FxFadeLevel(g_dFadeOutAngle), red, green, blue, source);
    // Drawing precedes the move, so a step of 30 draws 90, 60, 30 and 0 degrees in four calls, and
    // the last returns true. The step must be positive, or the fade ends only through finish.
    if (g_dFadeOutAngle > 0.0) {
        g_dFadeOutAngle = std::max(g_dFadeOutAngle - step, 0.0);
        return false;
    }
    g_dFadeOutAngle = 90.0;
    return true;
}

bool FxFadeIn(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t red, std::int32_t green,
              std::int32_t blue, double step, const ColorTable& source, bool finish) {
    // The back buffer must hold the new picture by the first call, because that call freezes it
    // and then covers it with the plain colour.
    if (g_dFadeInAngle == 0.0) FreezePicture();
    if (finish) g_dFadeInAngle = 90.0;
    DrawFade(entries, first, last, FxFadeLevel(g_dFadeInAngle), red, green, blue, source);
    if (g_dFadeInAngle >= 90.0) {
        // Back to the start value, so the next call begins a new fade and freezes a new picture.
        g_dFadeInAngle = 0.0;
        return true;
    }
    g_dFadeInAngle = std::min(g_dFadeInAngle + step, 90.0);
    return false;
}

void FxRotatePalette(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t count,
                     std::int32_t direction, const ColorTable& source) {
    if (g_nBitCount != 8 && g_nBitCount != 16) return;
    // The whole table is copied, not just the range, and this happens even when the range or
    // direction is then rejected. Only the table changes; nothing is sent to the hardware palette
    // here.
    if (&entries != &source) entries = source;
    if (!CutRange(first, last) || (direction != 0 && direction != 1)) return;
    const std::int32_t n = last - first + 1;
    // Brings any count, negative ones included, into 0..n-1: with n = 10, a count of -3 becomes 7.
    const std::int32_t k = ((count % n) + n) % n;
    auto begin = entries.begin() + first, end = entries.begin() + last + 1;
    // std::rotate moves its middle element to the front. For entries 0 to 4 and k = 2, direction 0
    // gives 3 4 0 1 2, and direction 1 gives 2 3 4 0 1.
    if (direction == 0)
        std::rotate(begin, end - k, end);  // entry j lands on j + k
    else
        std::rotate(begin, begin + k, end);  // entry j lands on j - k
}
