// The condition kinds that look at a character: its status flags (kind 5),
// its state (kind 6) and the first player's distance from it (kind 7).
// Subject 1 of kinds 5 and 6 is the character's parent.
#include <cmath>
#include <cstdint>

#include "flow/compare.h"
#include "play/chara_base.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/player.h"

namespace {

const cCharaBase* Subject(const cCharaBase& self, std::uint8_t subject) {
    if (subject == 0) return &self;
    if (subject == 1) return self.m_pParent;
    return nullptr;
}

// Two closed intervals meet.
bool Meets(double lo, double hi, double reachLo, double reachHi) { return lo <= reachHi && hi >= reachLo; }

}  // namespace

std::int32_t cCharaBase::TestValueCondition(const cEdCondition& condition) const {
    const std::int32_t number = condition.m_nVarIndex;
    std::int32_t value = 0;
    if (condition.m_nObject == 2) {
        // The stage's auto-scroll settings as play has changed them.
        const cPlayScene& scene = PlayScene();
        if (condition.m_nStatus == 0)
            value = scene.m_bAutoScrollX;
        else if (condition.m_nStatus == 1)
            value = scene.m_bAutoScrollY;
        else
            return 0;
        return CompareOp(value, number, condition.m_nOp);
    }
    const cCharaBase* subject = Subject(*this, condition.m_nObject);
    if (!subject) return 0;
    const cCharaData& def = subject->m_Def;
    switch (condition.m_nStatus) {
        case 1: value = def.m_bHidden; break;
        case 2: value = def.m_bFacingFixed; break;
        case 3: value = def.m_nMove; break;
        case 4: value = def.m_nInvincible; break;
        case 5: value = def.m_nSize; break;
        case 6: value = def.m_bScrollSync; break;
        default: return 0;
    }
    return CompareOp(value, number, condition.m_nOp);
}

std::int32_t cCharaBase::TestStateCondition(const cEdCondition& condition) const {
    const cCharaBase* subject = Subject(*this, condition.m_nObject);
    if (!subject || condition.m_nOp > 1) return 0;
    bool state = false;
    switch (condition.m_nStatus) {
        case 0: state = !subject->m_bFaceRight; break;
        case 1: state = subject->m_bFaceRight != 0; break;
        case 2: state = !subject->m_bFlying && (subject->m_bRiding || (!subject->m_bJumping && !subject->m_bFalling)); break;
        case 3: state = subject->m_nKind == 0 ? subject->IsOnScreen() : subject->m_bOnScreen != 0; break;
        default: return 0;
    }
    return state != (condition.m_nOp == 1);
}

std::int32_t cCharaBase::TestRangeCondition(const cEdCondition& condition) const {
    if (condition.m_nOp > 1 || condition.m_nRange > 6 || Player.empty()) return 0;
    const cPlayer& player = Player[P1];
    const double r = condition.m_nValue * 16.0;
    bool inRange = false;
    if (condition.m_nRange == 6) {
        const double dx = (player.m_dX + player.m_nWidth * 0.5) - (m_dX + m_nWidth * 0.5);
        const double dy = (player.m_dY + player.m_nHeight * 0.5) - (m_dY + m_nHeight * 0.5);
        inRange = std::sqrt(dx * dx + dy * dy) <= r;
    } else {
        // The player's sprite on the screen without its offset on the tested
        // axis; the character's reach from its centre toward one side or both.
        const bool vertical = condition.m_nRange >= 3;
        const double lo = vertical ? player.m_rcScreen.top + player.m_nDrawOffY : player.m_rcScreen.left + player.m_nDrawOffX;
        const double hi = vertical ? player.m_rcScreen.bottom - player.m_nDrawOffY
                                   : player.m_rcScreen.right - player.m_nDrawOffX;
        const double nearEdge = vertical ? m_rcScreen.top : m_rcScreen.left;
        const double farEdge = vertical ? m_rcScreen.bottom : m_rcScreen.right;
        const double centre = vertical ? CentreY() : CentreX();
        // 前 and 前Y reach toward the facing (right, or below), 後 and 後Y away from it.
        const bool toward = condition.m_nRange == 1 || condition.m_nRange == 4;
        const bool away = condition.m_nRange == 2 || condition.m_nRange == 5;
        if (!toward && !away)
            inRange = Meets(lo, hi, centre - r, farEdge + r);  // 横 and 縦: r behind the centre to r past the far edge
        else if (toward == (m_bFaceRight != 0))
            inRange = Meets(lo, hi, centre, farEdge + r);
        else
            inRange = Meets(lo, hi, nearEdge - r, centre);
    }
    return inRange != (condition.m_nOp == 1);
}
