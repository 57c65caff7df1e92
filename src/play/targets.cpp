/*
 * Links holders and targets in both directions, reaching the holder's pointer through one lookup,
 * so that an object of another type has no effect.
 */
#include "play/targets.h"

#include <algorithm>

#include "platform/base/checked.h"
#include "play/chara_base.h"
#include "play/shot.h"

namespace {
cCharaBase** TargetSlot(cGameObject& holder) {
    if (auto* chara = dynamic_cast<cCharaBase*>(&holder)) return &chara->m_pTarget;
    if (auto* shot = dynamic_cast<cShot*>(&holder)) return &shot->m_pTarget;
    return nullptr;
}
}  // namespace

void SetTarget(cGameObject& holder, cCharaBase* target) {
    cCharaBase** slot = TargetSlot(holder);
    if (!slot) return;
    if (*slot == target) {
        // Already held: the list names the holder once.
        if (target && !ContainsPtr(target->m_Targeters, &holder)) target->m_Targeters.push_back(&holder);
        return;
    }
    // Dereferences the old target, which must therefore still exist; ReleaseTargets nulls such
    // pointers beforehand.
    if (*slot) VecErasePtr((*slot)->m_Targeters, &holder);
    *slot = target;
    if (target) target->m_Targeters.push_back(&holder);
}

void ReleaseTargets(cGameObject& object) {
    if (auto* chara = dynamic_cast<cCharaBase*>(&object)) {
        const cVector<cGameObject*> targeters = std::move(chara->m_Targeters);
        // A moved-from list need not be empty.
        chara->m_Targeters.clear();
        // Slots are nulled directly, and only where they still point here, so a holder's newer
        // target survives.
        for (cGameObject* holder : targeters)
            if (cCharaBase** slot = holder ? TargetSlot(*holder) : nullptr; slot && *slot == chara) *slot = nullptr;
    }
    // A character targeting itself already has a null slot by now, so this returns early.
    SetTarget(object, nullptr);
}

bool TargetAlive(const cCharaBase* chara) { return chara && !chara->m_bDead && !chara->m_bRemoved; }
