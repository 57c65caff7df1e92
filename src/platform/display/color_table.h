// The colour table that every fill, frame and font colour indexes, its saved
// copy, and the fades and palette effects.
//
// An entry's bytes depend on the screen depth:
//   8 bits   red, green, blue, palette flag (the hardware palette)
//   16 bits  red, green, blue in the ranges of the pixel format, flag
//   32 bits  blue, green, red (the pixel's own bytes in memory order), flag
// The fields keep their palette names (red, green, blue) at every depth.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/video/palette.h"
#include "platform/display/display.h"

using ColorTable = host::PaletteEntries;

inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;

extern ColorTable g_ColorTable;
extern ColorTable g_SavedPalette;
// Fade state, one per direction, each at its start value while idle.
extern double g_dFadeOutAngle;  // 90
extern double g_dFadeInAngle;   // 0

// PC_EXPLICIT for entries 0 to 9 and 246 to 255, PC_RESERVED between.
BYTE PaletteFlagOf(std::int32_t index);
// An index outside 0..255 yields entry 0 (logged once).
const host::PaletteEntry& ColorEntryAt(const ColorTable& table, std::int32_t index);

bool DDLoadPaletteFromFile(ColorTable& table, std::string_view fileName);
bool DDReadColorTable(ColorTable& table, SurfaceData& entry);

// level 256 gives the source, 0 the colour; taken as a 16-bit unsigned value.
void FxBlendPalette(ColorTable& out, std::int32_t first, std::int32_t last, std::int32_t level, std::int32_t red,
                    std::int32_t green, std::int32_t blue, const ColorTable& source);
bool FxColorFade(SurfaceData& dest, std::int32_t level, std::int32_t red, std::int32_t green, std::int32_t blue,
                 SurfaceData& source);
// The level drawn at an angle: 256 sin(angle), truncated.
std::int32_t FxFadeLevel(double angle);
// One step each; true on the step that draws the end level.
bool FxFadeOut(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t red, std::int32_t green,
               std::int32_t blue, double step, const ColorTable& source, bool finish);
bool FxFadeIn(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t red, std::int32_t green,
              std::int32_t blue, double step, const ColorTable& source, bool finish);
// direction 0 moves entry k to k + count, 1 to k - count, within first..last.
void FxRotatePalette(ColorTable& entries, std::int32_t first, std::int32_t last, std::int32_t count,
                     std::int32_t direction, const ColorTable& source);
