// The character base's status: HP and SP with their gauges, invincibility,
// damage by characters and shots, and death.
#include <algorithm>
#include <cstdint>

#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

namespace {
std::int64_t Clamp64(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value < low ? low : (value > high ? high : value);
}

void StartGauge(cGauge& gauge, std::int32_t value, std::int32_t maximum, std::int64_t amount) {
    // A maximum of 0 or less (a code command may set one) has no bar.
    if (amount == 0 || maximum <= 0) return;
    gauge.m_nFrames = 120;
    gauge.m_nBar = static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 50 / maximum);
    gauge.m_dChange = static_cast<double>(amount * 50) / maximum;
    gauge.m_dChangePerFrame = gauge.m_dChange / 60;
}
}  // namespace

std::int32_t cCharaBase::AddHP(std::int64_t amount, bool force, bool gauge) {
    if (!force && amount <= 0 && m_Def.m_nInvincible) return 0;
    const std::int64_t maximum = m_Def.m_nMaxHP;
    if (amount > 0) amount = std::min(amount, maximum - m_nHP);
    const std::int64_t hp = std::max<std::int64_t>(0, std::min<std::int64_t>(m_nHP + amount, maximum));
    m_nHP = static_cast<std::int32_t>(hp);
    if (m_nHP <= 0) {
        m_nHP = 0;
        return 1;
    }
    if (gauge) StartHPGauge(amount);
    return 0;
}

void cCharaBase::StartHPGauge(std::int64_t amount) { StartGauge(m_HPGauge, m_nHP, m_Def.m_nMaxHP, amount); }

void cCharaBase::AddSP(std::int64_t amount, bool gauge) {
    const std::int64_t maximum = m_Def.m_nMaxSP;
    if (amount > 0) amount = std::min(amount, maximum - m_nSP);
    m_nSP = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(m_nSP + amount, maximum)));
    if (maximum > 0 && gauge) StartSPGauge(amount);
}

void cCharaBase::StartSPGauge(std::int64_t amount) { StartGauge(m_SPGauge, m_nSP, m_Def.m_nMaxSP, amount); }

namespace {
// Stage times are frames; invincibility counts sub-steps.
std::int32_t SubSteps(std::int32_t frames) {
    return static_cast<std::int32_t>(
        Clamp64(static_cast<std::int64_t>(g_StageData.m_nSubSteps) * frames, INT32_MIN, INT32_MAX));
}
}  // namespace

void cCharaBase::SetInvincible() {
    m_nInvincible = SubSteps(m_nKind == 0 ? g_StageData.m_nHeroInvincibleTime : g_StageData.m_nCharaInvincibleTime);
}

void cCharaBase::SetInvincibleAgainst(std::int32_t attacker) {
    SetInvincible();
    m_InvincibleAgainst.push_back(
        {attacker, SubSteps(m_nKind == 0 ? g_StageData.m_nHeroAgainstTime : g_StageData.m_nCharaAgainstTime)});
}

void cCharaBase::StepInvincible() {
    if (--m_nInvincible < 0) m_nInvincible = 0;
    for (auto it = m_InvincibleAgainst.begin(); it != m_InvincibleAgainst.end();) {
        if (--it->m_nSteps <= 0)
            it = m_InvincibleAgainst.erase(it);
        else
            ++it;
    }
}

bool cCharaBase::IsInvincibleAgainst(std::int32_t serial) const {
    if (IsInvincible()) return true;
    return std::any_of(m_InvincibleAgainst.begin(), m_InvincibleAgainst.end(),
                       [serial](const cInvincibleEntry& e) { return e.m_nSerial == serial; });
}

namespace {
// A positive power less the defence, kept in 0..999999; a power of 0 or
// less heals or does nothing, unchanged.
std::int64_t Damage(std::int32_t power, std::int32_t defence) {
    std::int64_t d = power;
    if (d > 0) d = Clamp64(d - defence, 0, 999999);
    return d;
}

void AddHitEffect(std::int32_t number, const RectD& hit, const RectD& attacker, std::int32_t scale) {
    cEffect effect;
    effect.InitHit(number, hit, attacker, scale);
    PlayScene().m_Effects.push_back(effect);
}
}  // namespace

std::int32_t cCharaBase::DamageByChara(cCharaBase& attacker) {
    const cCharaData& a = attacker.m_Def;
    const std::int32_t result = AddHP(-Damage(a.m_nPower, m_Def.m_nDefence), false, true);
    if (a.m_nHitEffect != 0) AddHitEffect(a.m_nHitEffect, m_CharaBox.m_Rect, attacker.m_CharaBox.m_Rect, a.m_nSize);
    KnockbackByChara(attacker);
    if (a.m_nPower != 0) StartFlows(1);
    if (a.m_nImpact != 0) StartFlows(2);
    return result;
}

std::int32_t cCharaBase::DamageByShot(cShot& shot) {
    const cEdShot& s = shot.m_Shot;
    const std::int32_t result = AddHP(-Damage(s.m_nPower, m_Def.m_nDefence), false, true);
    if (s.m_nHitEffect != 0) AddHitEffect(s.m_nHitEffect, m_ShotBox.m_Rect, shot.m_rcAttack, s.m_nSize);
    KnockbackByShot(shot);
    if (s.m_nPower != 0) StartFlows(1);
    if (s.m_nImpact != 0) StartFlows(2);
    return result;
}

std::int32_t cCharaBase::Die() {
    StartFlows(3);
    Act(1);
    g_PlayData.m_nStageScore = static_cast<std::int32_t>(
        Clamp64(static_cast<std::int64_t>(g_PlayData.m_nStageScore) + m_Def.m_nScore, 0, 999999));
    cPlayScene& scene = PlayScene();
    std::int32_t taken = 0;
    if (cItem* item = GetItem()) taken = scene.TakeItem(item, VecAt(Player, P1));
    if (scene.m_nStageResult == 1 || taken == 1) return 1;
    // Both sides of each link go: a child removed later must not find
    // itself in the list of a parent it no longer names.
    for (cCharaBase* child : m_Children)
        if (child) child->m_pParent = nullptr;
    m_Children.clear();
    m_bDead = 1;
    m_nDeathFrames = 0;
    m_CharaEffect.Start(m_Def.m_nDeathEffect, m_Def.m_nDeathMode, 0);
    // An item whose commands emptied the player's HP: the caller lets the
    // player die, which it would not know of otherwise.
    return taken == 2 ? 2 : 0;
}
