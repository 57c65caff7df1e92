// The status strip at the top of the play screen (total score, stage score,
// the hero's HP and SP gauges, lives) and the count-down timer under it.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/main_window.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/base/timer.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
constexpr DWORD kOpaque = DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT;
constexpr std::int32_t kItems = 5;
constexpr std::int32_t kTop = 2;      // icons and gauges
constexpr std::int32_t kTextTop = 3;  // texts of the second font

std::int32_t ToInt(std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }

bool IsGauge(std::int32_t k) { return k == 2 || k == 3; }

// The label's width, or the icon's.
std::int64_t HeadWidth(const cStatusItemData& item) {
    return item.m_bIcon ? 16 : static_cast<std::int64_t>(StrCountChars(item.m_strLabel)) * 16;
}

std::int64_t ItemWidth(const cStatusItemData& item, std::int32_t k) {
    return HeadWidth(item) + (IsGauge(k) ? 50 : static_cast<std::int64_t>(item.m_nWidth) * 16);
}

// The icon k of the strip's row, or the label as text.
void DrawHead(const cStatusItemData& item, std::int32_t k, std::int32_t x) {
    if (item.m_bIcon)
        DDBlt(g_sdBack, x, kTop, 16, 16, g_SurfaceTable[49], 16 * k, 32, kKeyed);
    else
        g_FontTable[1].Draw(g_sdBack, x, kTextTop, item.m_strLabel);
}

// A number after its icon, or after its label in one text.
void DrawValue(const cStatusItemData& item, std::int32_t k, std::int32_t x, const char* value) {
    cFont& font = g_FontTable[1];
    if (item.m_bIcon) {
        DrawHead(item, k, x);
        font.Draw(g_sdBack, x + 16, kTextTop, value);
    } else {
        font.DrawF(g_sdBack, x, kTextTop, "%s%s", item.m_strLabel.c_str(), value);
    }
}

void DrawNumber(const cStatusItemData& item, std::int32_t k, std::int32_t x, std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawValue(item, k, x, text);
}

// The hero's HP (k 2) or SP (k 3): a 50-pixel gauge after the head, its bar
// the value's share of the maximum, and the value on it when asked for.
void DrawGaugeItem(const cStatusItemData& item, std::int32_t k, std::int32_t x) {
    DrawHead(item, k, x);
    const std::int32_t gx = ToInt(x + HeadWidth(item));
    const std::int32_t column = k == 2 ? 0 : 64;
    std::int32_t value = 0, maximum = 0;
    if (!Player.empty()) {
        const cPlayer& hero = Player[P1];
        value = k == 2 ? hero.m_nHP : hero.m_nSP;
        maximum = k == 2 ? hero.m_Def.m_nMaxHP : hero.m_Def.m_nMaxSP;
    }
    const std::int32_t bar = maximum != 0 ? ToInt(static_cast<std::int64_t>(value) * 50 / maximum) : 0;
    SurfaceData& pieces = g_SurfaceTable[49];
    DDBlt(g_sdBack, gx, kTop, 50, 16, pieces, column, 128, kKeyed);
    DDBlt(g_sdBack, gx, kTop, bar, 16, pieces, column, bar > 16 ? 144 : 160, kKeyed);
    if (item.m_bValueOnGauge) g_FontTable[0].DrawF(g_sdBack, gx, 6, "%d", value);
}

}  // namespace

void cPlayScene::DrawStatusBar() {
    const cVector<cStatusItemData>& items = g_SystemData.m_StatusItems;
    const std::int32_t count = std::min(static_cast<std::int32_t>(items.size()), kItems);
    std::int64_t widths[kItems] = {};
    std::int64_t sum = 0;
    std::int32_t shown = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        if (!items[static_cast<std::size_t>(k)].m_bShow) continue;
        widths[k] = ItemWidth(items[static_cast<std::size_t>(k)], k);
        sum += widths[k];
        ++shown;
    }
    if (shown == 0) return;
    const std::int64_t gap = (638 - sum) / (shown + 1);
    if (!g_StageData.m_bStatusBar) return;
    DDBlt(g_sdBack, 0, 0, 640, 20, g_SurfaceTable[46], 0, 0, kOpaque);
    std::int64_t x = gap;
    for (std::int32_t k = 0; k < count; ++k) {
        const cStatusItemData& item = items[static_cast<std::size_t>(k)];
        if (!item.m_bShow) continue;
        const std::int32_t at = ToInt(x);
        switch (k) {
            case 0: DrawNumber(item, k, at, g_PlayData.m_nTotalScore); break;
            case 1: DrawNumber(item, k, at, g_PlayData.m_nStageScore); break;
            case 2:
            case 3: DrawGaugeItem(item, k, at); break;
            default:
                if (g_PlayData.m_nLives == kUnlimitedLives)
                    DrawValue(item, k, at, "∞");
                else
                    DrawNumber(item, k, at, g_PlayData.m_nLives);
                break;
        }
        x += widths[k] + gap;
    }
}

void cPlayScene::DrawTimer(SurfaceData& surface, std::int32_t warn) {
    if (m_bTimerStopped) return;
    DDDrawNumber(surface, 272, 24, 32, 32, g_SurfaceTable[51], 0, 160, kKeyed, m_nTimer, 3, 0);
    // Once a second while the time runs short.
    if (m_nTimer > 0 && m_nTimer <= g_StageData.m_nTimerWarn && FrameCounter(2, 0) && warn) PlaySE(13);
}
