// The display of the player's judgement boxes, for an author tuning a stage.
#include <algorithm>

#include "data/stage/stage_data.h"
#include "platform/base/log.h"
#include "platform/display/display.h"
#include "platform/display/font.h"
#include "play/player.h"

// Each choice names the first entry of one of the eight animated palette
// groups (208 to 239): at 8 bits the palette animation cycles the group, at
// other depths the phase steps through its four entries. 虹 is the last group.
std::int32_t cPlayer::BoxColorIndex(std::int32_t choice) {
    if (choice < 0 || choice > 7) {
        static bool logged = false;
        if (!logged) Log("Stage: box colour %d is out of range; colour 0 is used", choice);
        logged = true;
        choice = 0;
    }
    return 208 + 4 * choice;
}

void cPlayer::RebuildBoxList() {
    const cStageData& s = g_StageData;
    const auto view = [](std::int32_t box, std::int32_t mode, std::int32_t color, std::int32_t w, std::int32_t h) {
        HitBoxView v;
        v.m_nBox = box;
        v.m_nMode = mode;
        v.m_nColor = BoxColorIndex(color);
        v.m_nWidth = w;
        v.m_nHeight = h;
        return v;
    };
    m_BoxViews.clear();
    m_BoxViews.push_back(view(0, s.m_nShowBody, s.m_nColorBody, m_nWidth, m_nHeight));
    m_BoxViews.push_back(view(2, s.m_nShowItemBox, s.m_nColorItemBox, m_ItemBox.m_nWidth, m_ItemBox.m_nHeight));
    m_BoxViews.push_back(view(1, s.m_nShowCharaBox, s.m_nColorCharaBox, m_CharaBox.m_nWidth, m_CharaBox.m_nHeight));
    m_BoxViews.push_back(view(3, s.m_nShowShotBox, s.m_nColorShotBox, m_ShotBox.m_nWidth, m_ShotBox.m_nHeight));
    // The largest first, so the smaller boxes show over it; equal areas keep
    // their order.
    std::stable_sort(m_BoxViews.begin(), m_BoxViews.end(), [](const HitBoxView& a, const HitBoxView& b) {
        return static_cast<std::int64_t>(a.m_nWidth) * a.m_nHeight > static_cast<std::int64_t>(b.m_nWidth) * b.m_nHeight;
    });
}

void cPlayer::DrawBoxes(SurfaceData& surface) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_BoxViews.size()); ++i) {
        HitBoxView& v = VecAt(m_BoxViews, i);
        if (v.m_nMode != 1 && v.m_nMode != 2) continue;
        const HitBox* box = v.m_nBox == 1 ? &m_CharaBox : v.m_nBox == 2 ? &m_ItemBox : v.m_nBox == 3 ? &m_ShotBox : nullptr;
        v.m_nX = (box ? box->m_nOffX : 0) + m_nDrawOffX + m_rcScreen.left;
        v.m_nY = (box ? box->m_nOffY : 0) + m_nDrawOffY + m_rcScreen.top;
        const std::int32_t color = g_nBitCount == 8 ? v.m_nColor : v.m_nColor + (v.m_nPhase >> 3);
        v.m_nPhase = (v.m_nPhase + 1) & 31;
        if (v.m_nMode == 1)
            DDFillRect(surface, v.m_nX, v.m_nY, v.m_nWidth, v.m_nHeight, color);
        else
            FxFrameRect(surface, v.m_nX, v.m_nY, v.m_nWidth, v.m_nHeight, 1, color);
    }
}

std::int32_t cPlayer::Draw(SurfaceData& surface, std::int32_t freeze) {
    const std::int32_t result = cCharaBase::Draw(surface, freeze);
    DrawBoxes(surface);
    return result;
}
