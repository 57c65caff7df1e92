// The menus of consecutive system texts that every menu scene draws.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

// The left edge that centres count texts of g_SystemData.m_Texts from first on x.
std::int32_t GetMenuX(std::int32_t x, std::int32_t first, std::int32_t count, std::int32_t cursor);
// Those texts as a framed box in the second font at (x, y).
void DrawMenu(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t first, std::int32_t count,
              std::int32_t cursor);
