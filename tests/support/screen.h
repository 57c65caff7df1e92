// The screen of the display set up at one depth without a window: the
// display's globals of the mode and its surfaces (primary, back buffer, work
// surface, palette) as the set-up makes them. Every display test, scene test
// and drawing benchmark starts from it; the result is DDCreateScreenSurfaces's
// code (0 when made).
#pragma once

#include <cstdint>

#include "platform/base/display_mode.h"
#include "platform/display/display.h"
#include "platform/display/surface_table.h"

namespace testscreen {

inline std::int32_t MakeScreen(int bits, std::int32_t screenMode) {
    g_nBitCount = bits;
    g_nBytePerPixel = bits / 8;
    g_nScreenWidth = 640;
    g_nScreenHeight = 480;
    g_nScreenMode = screenMode;
    g_pSurfaceTable = &g_SurfaceTable;
    g_pSurfaceDefs = &g_SurfaceDefTable;
    return DDCreateScreenSurfaces();
}

}  // namespace testscreen
