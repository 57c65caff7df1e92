// The display and the sheets of the drawing benchmarks: the screen at a
// depth with a plain colour table, and surfaces of the table filled with a
// pattern of colours.
#pragma once

#include <cstring>

#include "platform/display/color_table.h"
#include "platform/display/surface_table.h"
#include "support/screen.h"

namespace drawbench {

inline void SetUpDisplay(int bits) {
    g_dwColorKey = 0;
    testscreen::MakeScreen(bits, 1);
    for (int i = 0; i < 256; ++i) g_ColorTable[static_cast<std::size_t>(i)] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    g_SavedPalette = g_ColorTable;
}

// A surface of the table filled with a pattern of colours, every fourth
// pixel transparent when keyed.
inline void Sheet(std::int32_t index, int w, int h, bool keyed) {
    SurfaceData& entry = g_SurfaceTable[static_cast<std::size_t>(index)];
    DDCreateSurface(entry, w, h, keyed ? 1 : 0, DD_MEMORY_SYSTEM);
    cSurfaceLock lock(entry);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD pixel = keyed && (x + y) % 4 == 0 ? 0 : DDColorIndexToPixel(1 + (x / 8 + y / 8) % 200);
            std::uint8_t* row = lock.Row<std::uint8_t>(y);
            std::memcpy(row + x * g_nBytePerPixel, &pixel, static_cast<std::size_t>(g_nBytePerPixel));
        }
}

}  // namespace drawbench
