// Software pixel effects and blitters: the screen effects of play and the
// draw modes of character effects.
//
// Two families: effects made of many small blits (DDBlt, DDBltStretch), which
// work at every depth and return the result of their last blit; and effects
// that lock both surfaces and compute pixels, with a loop per depth (8-bit
// indices through g_BlendTable, 16-bit components widened by PixelFormat,
// 32-bit bytes, byte 3 never written), returning false only when a lock fails.
// Those never read or write a pixel outside either surface, and draw nothing
// at 24 bits. The transparent colour is g_dwColorKey.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/display/color_table.h"
#include "platform/display/display.h"

// The byte at a + 256 * b: the index showing colour a laid half over colour b.
extern std::array<std::uint8_t, 65536> g_BlendTable;
using BlendTable = std::span<const std::uint8_t, 65536>;

// Reads "bmp\hbt\hbtNN.dat" of a colour scheme (NN its two digits) into
// g_BlendTable; a file that cannot be read shows "%s の読み込みに失敗！".
bool LoadBlendTable(std::int32_t scheme);
// The same into another table.
bool LoadBlendTable(std::int32_t scheme, std::span<std::uint8_t, 65536> table);

// Blit-based effects.
HRESULT FxWave(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               double frequency, double amplitude, double phase, const SurfaceData& source, std::int32_t sourceX,
               std::int32_t sourceY, DWORD flags, bool columns);
HRESULT FxStripe(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t stripSize, std::int32_t offset, const SurfaceData& source, std::int32_t sourceX,
                 std::int32_t sourceY, DWORD flags, bool vertical);
HRESULT FxFlip(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               const SurfaceData& first, std::int32_t firstX, std::int32_t firstY, const SurfaceData& second,
               std::int32_t secondX, std::int32_t secondY, std::int32_t sourceWidth, std::int32_t sourceHeight,
               DWORD flags, std::int32_t phase, std::int32_t direction);
HRESULT FxShatterBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, double radius,
                     DWORD flags);
HRESULT FxCircleBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t halfWidth,
                    std::int32_t halfHeight, std::int32_t radius, const SurfaceData& source, std::int32_t sourceX,
                    std::int32_t sourceY, DWORD flags);

// Lock-based effects.
bool FxTranslucent(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed, BlendTable blend);
bool FxColorShift(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed,
                  const ColorTable& palette, std::int32_t colorIndex, std::int32_t times);
bool FxBlur(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            std::int32_t radiusX, std::int32_t radiusY, SurfaceData& source, std::int32_t sourceX,
            std::int32_t sourceY, bool keyed);
bool FxMosaic(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t cellSize, SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, bool keyed);
bool FxLens(SurfaceData& dest, std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::int32_t depth,
            SurfaceData& source, std::int32_t sourceCentreX, std::int32_t sourceCentreY);
bool FxRotateBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t centreX, std::int32_t centreY, double angle, SurfaceData& source,
                 std::int32_t sourceX, std::int32_t sourceY, bool keyed);
