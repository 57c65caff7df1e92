// The attack judgement of a sub-step, after everything has moved: shots and
// swords against the characters of other layers, contacts between characters
// of different layers, shots against shots; and the defeat of a judged object.
//
// The passes walk the layer lists; an object removed meanwhile (by a death,
// an item's commands, a held frame) is only marked, and skipped by every later
// test, until the walk is over.
#include <algorithm>
#include <cstdint>

#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {

constexpr std::int32_t kSoundHit = 7, kSoundDeath = 8, kSoundDefeat = 9;

bool OnScreenOnly() { return g_StageData.m_bOnScreenOnly != 0; }

// A character that a shot may hit.
bool TakesPartAgainstShot(const cCharaBase& x, const cShot& shot) {
    // The rectangles first: most pairs are far apart (the tests are pure).
    if (!IsHitRect(x.m_ShotBox.m_Rect, shot.m_rcAttack)) return false;
    if (x.m_bRemoved || !x.m_bExists || x.m_bDead || x.m_Def.m_nInvincible == 2) return false;
    if (OnScreenOnly() && !x.m_bOnScreen) return false;
    return std::find(shot.m_HitList.begin(), shot.m_HitList.end(), x.m_nSerial) == shot.m_HitList.end();
}

// A character that touches others: block characters never do.
bool TakesPartInContact(const cCharaBase& c) {
    if (c.m_bRemoved || !c.m_bExists || c.m_bDead || c.m_Def.m_bBlockChara) return false;
    return !OnScreenOnly() || c.m_bOnScreen;
}

const cItemData* ShotItem(const cShot& shot) { return GetItemDefByRef(shot.m_Shot.m_nItemSrc, shot.m_Shot.m_nItemIndex); }

bool Harms(const cCharaBase& attacker) { return attacker.m_Def.m_nPower != 0 || attacker.m_Def.m_nImpact != 0; }

RectD Body(const cGameObject& object) { return {object.m_dX, object.m_dY, object.m_dRight, object.m_dBottom}; }

}  // namespace

std::int32_t DefeatChara(cCharaBase& object) {
    if (object.m_nKind == 0) return 2;
    if (object.m_bDead) return 0;
    return object.Die();
}

std::int32_t cPlayScene::Defeat(cCharaBase& object) {
    const std::int32_t result = DefeatChara(object);
    bool ended = result == 1;
    if (result == 2) {
        PlaySE(kSoundDeath);
        ended = VecAt(Player, P1).Die() == 1;
    }
    if (ended) {
        StageEnd();
        m_nState = 4;
    }
    return result;
}

std::int32_t cPlayScene::AttackJudge() {
    cListWalk walk;
    if (VecAt(m_AttackSteps, m_nSubStep - 1) != 0)
        if (const std::int32_t result = ShotsAgainstCharas()) return result;
    if (const std::int32_t result = CharaContacts()) return result;
    ShotsAgainstShots();
    return 0;
}

std::int32_t cPlayScene::ShotsAgainstCharas() {
    for (std::int32_t l = 0; l < kLayerCount; ++l) {
        cList<cShot*>& shots = VecAt(m_ShotLayers, l);
        if (shots.empty()) continue;
        for (std::int32_t c = 0; c < kLayerCount; ++c) {
            if (c == l) continue;
            cList<cCharaBase*>& charas = VecAt(m_LayerLists, c);
            // No character of the layer: no shot of l meets one there.
            if (charas.empty()) continue;
            for (cShot* shot : shots) {
                if (shot->m_bRemoved || (OnScreenOnly() && !shot->m_bOnScreen)) continue;
                const cEdShot& s = shot->m_Shot;
                bool usedUp = false;
                for (cCharaBase* x : charas) {
                    if (shot->m_bRemoved) break;
                    if (!TakesPartAgainstShot(*x, *shot)) continue;
                    x->StartFlows(7);
                    // Nothing to do, or nothing to do it to: the shot flies on.
                    if ((s.m_nPower == 0 && s.m_nImpact == 0 && !ShotItem(*shot)) || x->IsInvincible()) continue;
                    if (x->DamageByShot(*shot)) {
                        if (x->m_nKind == 1) PlaySE(kSoundDefeat);
                        const std::int32_t defeat = DefeatChara(*x);
                        if (defeat == 1 || defeat == 2) return defeat;
                    } else {
                        PlaySE(kSoundHit);
                        x->SetInvincible();
                    }
                    if (shot->m_bShot && s.m_nPierce != 1)
                        usedUp = true;
                    else
                        shot->m_HitList.push_back(x->m_nSerial);
                    if (const cItemData* def = ShotItem(*shot)) {
                        // A passing item of its own: it takes no serial.
                        cItem item;
                        item.Init(-1, *def, 0);
                        item.m_bExists = 1;
                        if (const std::int32_t taken = TakeItem(&item, VecAt(Player, P1))) return taken;
                    }
                }
                // Used up only after every character of this layer: it may
                // hit several of one layer, none of a later one.
                if (usedUp) RemoveShot(*shot, "hit");
            }
        }
    }
    return 0;
}

std::int32_t cPlayScene::CharaContacts() {
    for (std::int32_t i = 0; i < kLayerCount; ++i) {
        for (std::int32_t j = i + 1; j < kLayerCount; ++j) {
            cList<cCharaBase*>& second = VecAt(m_LayerLists, j);
            for (cCharaBase* a : VecAt(m_LayerLists, i)) {
                for (cCharaBase* b : second) {
                    // Asked again for every pair: a death in one contact
                    // ends the others of that character.
                    if (!TakesPartInContact(*a)) break;
                    if (!TakesPartInContact(*b) || !IsHitRect(a->m_CharaBox.m_Rect, b->m_CharaBox.m_Rect)) continue;
                    a->StartFlows(4);
                    b->StartFlows(4);
                    bool hitA = false, hitB = false;
                    std::int32_t deadA = 0, deadB = 0;
                    if (Harms(*b) && !a->IsInvincibleAgainst(b->m_nSerial)) {
                        hitA = true;
                        deadA = a->DamageByChara(*b);
                    }
                    if (Harms(*a) && !b->IsInvincibleAgainst(a->m_nSerial)) {
                        hitB = true;
                        deadB = b->DamageByChara(*a);
                    }
                    if (hitA || hitB) PlaySE(kSoundHit);
                    const auto settle = [&](cCharaBase& hurt, bool hit, std::int32_t dead, const cCharaBase& by) {
                        if (!hit) return 0;
                        if (dead != 1) {
                            hurt.SetInvincibleAgainst(by.m_nSerial);
                            return 0;
                        }
                        if (hurt.m_nKind == 1) PlaySE(kSoundDefeat);
                        const std::int32_t defeat = DefeatChara(hurt);
                        return defeat == 1 || defeat == 2 ? defeat : 0;
                    };
                    if (const std::int32_t result = settle(*a, hitA, deadA, *b)) return result;
                    if (const std::int32_t result = settle(*b, hitB, deadB, *a)) return result;
                }
            }
        }
    }
    return 0;
}

void cPlayScene::ShotsAgainstShots() {
    for (std::int32_t i = 0; i < kLayerCount; ++i) {
        for (std::int32_t j = i + 1; j < kLayerCount; ++j) {
            cList<cShot*>& second = VecAt(m_ShotLayers, j);
            if (second.empty()) continue;
            for (cShot* p : VecAt(m_ShotLayers, i)) {
                if (p->m_bRemoved) continue;
                bool marked = false;
                for (cShot* q : second) {
                    // A marked shot meets the later shots of this layer too.
                    if (q->m_bRemoved || !IsHitRect(Body(*p), Body(*q))) continue;
                    const bool pErases = p->m_Shot.m_bShotVsShot != 0, qErases = q->m_Shot.m_bShotVsShot != 0;
                    if (!pErases && !qErases) continue;
                    if (pErases && qErases) {
                        const auto ps = static_cast<std::int8_t>(p->m_Shot.m_nStrength);
                        const auto qs = static_cast<std::int8_t>(q->m_Shot.m_nStrength);
                        if (qs >= ps) marked = true;
                        if (!(qs > ps)) RemoveShot(*q, "hit");
                    } else if (pErases) {
                        marked = true;
                    } else {
                        RemoveShot(*q, "hit");
                    }
                }
                if (marked) RemoveShot(*p, "hit");
            }
        }
    }
}
