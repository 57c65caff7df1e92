/*
 * Supplies the texts of g_SystemData to the menu functions that take a text list, so callers give
 * just a range, a position and the cursor.
 */
#include "data/system/system_menu.h"

#include "data/system/system_data.h"
#include "platform/display/font.h"

std::int32_t GetMenuX(std::int32_t x, std::int32_t first, std::int32_t count, std::int32_t cursor) {
    return GetMenuX(g_SystemData.m_Texts, x, first, count, cursor);
}

void DrawMenu(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t first, std::int32_t count,
              std::int32_t cursor) {
    DrawMenu(g_SystemData.m_Texts, entry, x, y, first, count, cursor);
}
