// The world map scene's picture: the back picture, the cells, the points,
// the marker, the lives and the shown stage's information.
#include <cstdint>
#include <string>

#include "app/game_main.h"
#include "app/ranking.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "app/world_map.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"

namespace {

constexpr std::int32_t kCell = 32;
constexpr std::int32_t kViewColumns = 20, kViewRows = 15;
constexpr std::int32_t kBackPicture = 54, kChips = 52, kEvents = 53, kAccessory = 49;
constexpr std::int32_t kChipsPerRow = 5;
constexpr std::int32_t kMarkerX = 288, kMarkerY = 224;
// The marker's second picture shows from count 41, and 80 starts over.
constexpr std::int32_t kMarkerHalf = 40, kMarkerCycle = 80;

// The marker's first picture by walking direction; a direction outside 0 to
// 3 (a damaged slot) walks down.
void MarkerSource(std::int32_t dir, std::int32_t& x, std::int32_t& y) {
    switch (dir) {
        case 1: x = 64, y = 64; return;
        case 2: x = 64, y = 96; return;
        case 3: x = 0, y = 96; return;
        default: x = 0, y = 64; return;
    }
}

// The top of picture row n of a bitmap; a row no bitmap can hold gives -1,
// which the checked blit refuses.
std::int32_t RowTop(std::int64_t n) {
    const std::int64_t top = n * kCell;
    return top >= 0 && top <= INT32_MAX ? static_cast<std::int32_t>(top) : -1;
}

// Lives are as wide as their text; unlimited lives show one sign.
std::int32_t LivesDigits(std::int32_t lives) {
    if (lives == kUnlimitedLives) return 1;
    return static_cast<std::int32_t>(StrFormatText("%d", lives).size());
}

// The map's colour, and its back picture scrolled with the view. A view
// reaching past the map's top or left moves the picture instead of reading
// before it.
void DrawBackground(const cWorldMapData& map, std::int32_t viewX, std::int32_t viewY) {
    const std::int64_t x = viewX < 0 ? -std::int64_t{viewX} * kCell : 0;
    const std::int64_t sx = viewX < 0 ? 0 : std::int64_t{viewX} * kCell;
    const std::int64_t y = viewY < 0 ? -std::int64_t{viewY} * kCell : 0;
    const std::int64_t sy = viewY < 0 ? 0 : std::int64_t{viewY} * kCell;
    const SurfaceData& back = VecAt(g_SurfaceTable, kBackPicture);
    const bool picture = map.m_bBackPicture && back.lpSurface && x < 640 && y < 480 && sx < back.nWidth &&
                         sy < back.nHeight;
    // The colour shows only where the picture does not reach.
    const bool covered = picture && x == 0 && y == 0 && sx + 640 <= back.nWidth && sy + 480 <= back.nHeight;
    if (!covered) DDClear(g_sdBack, map.m_nBackColor);
    if (picture)
        DDBlt(g_sdBack, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 640, 480, back,
              static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy), DDBLTFAST_NOCOLORKEY);
}

}  // namespace

void cWorldMap::DrawRankingWindow() {
    if (g_SceneSurfaces.empty()) return;
    SurfaceData& window = SceneSurface();
    DDFillRectRaw(window, 0, 0, window.nWidth, window.nHeight, g_dwColorKey);
    DrawRanking(g_Ranking, window, 0, 0, g_PlayData.m_nRankTable, -1);
}

void cWorldMap::Draw(bool withInfo) {
    const cWorldMapData& map = g_WorldMapData;
    DrawBackground(map, m_nViewX, m_nViewY);

    DrawCells();

    // Points outside the view are skipped: the blit would clip them away.
    for (const cWorldPointData& point : map.m_Points) {
        const std::int64_t column = std::int64_t{point.m_nX} - m_nViewX, row = std::int64_t{point.m_nY} - m_nViewY;
        if (column < 0 || column >= kViewColumns || row < 0 || row >= kViewRows) continue;
        const cWorldStageData* entry = ActiveEntry(&point);
        if (entry == nullptr) continue;
        DrawPicture(static_cast<std::int32_t>(column) * kCell, static_cast<std::int32_t>(row) * kCell, kCell, kCell,
                    kEvents, IsCleared(*entry) ? kCell : 0, RowTop(entry->m_nIcon));
    }

    std::int32_t sx = 0, sy = 0;
    MarkerSource(m_nDir, sx, sy);
    if (++g_nMapMarkerCount >= kMarkerCycle) g_nMapMarkerCount = 0;
    if (g_nMapMarkerCount > kMarkerHalf) sx += kCell;
    DrawPicture(kMarkerX, kMarkerY, kCell, kCell, kAccessory, sx, sy);

    if (g_SystemData.m_bWorldMapLives) DrawLives();
    if (withInfo) DrawStageInfo();
    AnimatePalette();
}

void cWorldMap::DrawCells() {
    const cWorldMapData& map = g_WorldMapData;
    if (m_ChipKeyed.size() != map.m_Chips.size()) m_ChipKeyed.assign(map.m_Chips.size(), -1);
    for (std::int32_t row = 0; row < kViewRows; ++row) {
        const std::int32_t y = m_nViewY + row;
        if (y < 0 || y >= map.m_nHeight) continue;
        for (std::int32_t column = 0; column < kViewColumns; ++column) {
            const std::int32_t x = m_nViewX + column;
            if (x < 0 || x >= map.m_nWidth) continue;
            const std::int32_t chip = VecAt(map.m_Cells, CellIndex(x, y));
            const std::int32_t n = VecAt(map.m_Chips, chip).m_nImage;
            const std::int32_t sx = (n % kChipsPerRow) * kCell, sy = RowTop(n / kChipsPerRow);
            bool keyed = true;
            if (chip >= 0 && static_cast<std::size_t>(chip) < m_ChipKeyed.size()) {
                std::int8_t& known = m_ChipKeyed[static_cast<std::size_t>(chip)];
                if (known < 0) known = PictureHasKey(kChips, sx, sy, kCell, kCell) ? 1 : 0;
                keyed = known != 0;
            }
            DrawPictureOn(g_sdBack, column * kCell, row * kCell, kCell, kCell, kChips, sx, sy, keyed);
        }
    }
}

void cWorldMap::DrawLives() {
    const std::int32_t lives = g_PlayData.m_nLives;
    const std::int32_t digits = LivesDigits(lives);
    const std::int32_t x = 605 - 16 * digits;
    cFont& font = g_FontTable[1];
    font.DrawWindow(g_sdBack, x, 17, 16 * (digits + 1), 20);
    DrawPicture(x, 19, 16, 16, kAccessory, 0, 48);
    if (lives == kUnlimitedLives)
        font.Draw(g_sdBack, x + 16, 19, "∞");
    else
        font.DrawF(g_sdBack, x + 16, 19, "%d", lives);
}

void cWorldMap::DrawStageInfo() {
    if (m_pEntry == nullptr || m_pEntry->m_nKind != 0) return;
    if (g_PlayData.m_bShowRanking && !g_SceneSurfaces.empty()) {
        SurfaceData& window = SceneSurface();
        DDBlt(g_sdBack, g_nMapRankingX, g_nMapRankingY, window.nWidth, window.nHeight, window, 0, 0,
              DDBLTFAST_SRCCOLORKEY);
    }
    const bool showResult = g_SystemData.m_bWorldMapHighScore && m_nResult > 0;
    const std::int32_t y = showResult ? 184 : 204;
    cFont& font = g_FontTable[1];
    // Both lines are boxes centred under the marker, 16 pixels a character.
    const auto centredBox = [&](std::int32_t top, const std::string& text) {
        const std::int32_t width = 16 * StrCountChars(text);
        font.DrawTextBox(g_sdBack, 304 - width / 2, top, width, 0, text, 0);
    };
    if (!m_pEntry->m_strTitle.empty()) centredBox(y, m_pEntry->m_strTitle);
    if (showResult) centredBox(y + 20, StrFormatText("%s%d", VecAt(g_SystemData.m_Texts, 2).c_str(), m_nResult));
}
