// Setting the display up over the host window, and presenting a frame.
#pragma once

#include <cstdint>

#include "host/window/window.h"
#include "platform/display/display.h"

// The window's client rectangle on the desktop (windowed).
extern host::Rect g_rcClient;

bool DDInit(HWND window, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t screenMode,
            std::int32_t backBufferCount, std::int32_t refreshRate, bool useRefreshRate,
            cVector<SurfaceData>* table, cVector<SurfaceDef>* defs, std::int32_t count);
std::int32_t DDInitFullScreen(HWND window, std::int32_t width, std::int32_t height, std::int32_t bits,
                              std::int32_t backBufferCount);
std::int32_t DDInitWindow(HWND window);

// Shows the back buffer: its pixels, with the palette of this very frame at
// 8 bits, go to the UI thread's presenter.
void DDPresent();
